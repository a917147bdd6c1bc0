// Test helpers, a library of their own that only test binaries link.
#include "console/test_support.h"

namespace console::testing {

// The ending keeps its default value when the logic simply returns. An exception other than
// ProgramEnding passes by both copies, leaving the screen at its default too.
RunResult run_logic(host::FakeHost& host, const std::function<void(Console&)>& logic,
                    std::vector<std::string> arguments, std::vector<std::string> environment) {
  RunResult result;
  auto noted = [&logic, &result](Console& console) {
    try {
      logic(console);
    } catch (const ProgramEnding& ending) {
      result.ending = ending;
      // Copied before the termination steps write, so report and prompt show up on the host only.
      result.screen = console.screen;
      // Without the rethrow run_program would take every ending for a normal one.
      throw;
    }
    result.screen = console.screen;
  };
  result.exit_code = run_program(host, kTestIdentity, std::move(arguments), std::move(environment), noted,
                                 [&result](const RunRecord& record) { result.record = record; });
  return result;
}

std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += static_cast<char>(screen.character_at(row, column));
  return text;
}

}  // namespace console::testing
