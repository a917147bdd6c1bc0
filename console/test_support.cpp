// Test helpers; linked into the console library but used only by tests.
#include "console/test_support.h"

namespace console::testing {

namespace {

// run_program takes a plain function: the logic under test is handed over here.
thread_local const std::function<void(Console&)>* g_logic = nullptr;
thread_local RunResult* g_result = nullptr;

void run_current_logic(Console& console) {
  try {
    (*g_logic)(console);
  } catch (const ProgramEnding& ending) {
    g_result->ending = ending;
    g_result->screen = console.screen;
    throw;
  }
  g_result->screen = console.screen;
}

}  // namespace

RunResult run_logic(host::FakeHost& host, const std::function<void(Console&)>& logic,
                    std::vector<std::string> arguments, std::vector<std::string> environment) {
  RunResult result;
  g_logic = &logic;
  g_result = &result;
  std::optional<DropFileReading> drop_file = read_named_drop_file(host.files(), environment);
  result.exit_code = run_program(host, kTestIdentity, std::move(arguments), std::move(environment), run_current_logic,
                                 std::move(drop_file), [&result](const RunRecord& record) { result.record = record; });
  g_logic = nullptr;
  g_result = nullptr;
  return result;
}

std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += static_cast<char>(screen.character_at(row, column));
  return text;
}

}  // namespace console::testing
