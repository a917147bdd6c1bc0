// Any key stream into the line editor, from any place on the screen after
// any prompt: it never crashes, returns at most 255 bytes and never byte 0,
// ends only with Enter, a break or error 62 at the end of the keys, keeps
// the cursor on the screen, and leaves the returned line drawn on the cells
// where it began.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/termination.h"
#include "fuzz/fuzz_support.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  fuzzing::FuzzConsole run;
  console::Console& console = run.console;
  // Where the prompt starts, and the prompt itself (control codes obeyed).
  int row = 1 + data[0] % 25;
  int column = 1 + data[1] % 80;
  std::size_t prompt_length = std::min<std::size_t>(data[2] % 16, size - 3);
  std::string prompt(reinterpret_cast<const char*>(data) + 3, prompt_length);
  // Then the keys, character code and scan code each.
  for (std::size_t i = 3 + prompt_length; i + 1 < size; i += 2) run.host.type_key(terminal::KeyEvent{data[i], data[i + 1]});
  run.host.end_input();

  console::locate(console, row, column);
  // Where the typed text will start: after the prompt, or at column 1 of the
  // next row when the prompt ended at the right edge.
  console::TextScreen after_prompt = console.screen;
  console::write_text(after_prompt, prompt, console::ControlCodes::Obeyed);
  int start_row = after_prompt.row;
  int start_column = after_prompt.column;
  if (start_column == console::kWrapPending) {
    start_row = start_row >= console::kWindowBottom ? console::kWindowBottom : start_row + 1;
    start_column = 1;
  }

  std::string line;
  bool entered = false;
  try {
    line = console::read_line(console, prompt);
    entered = true;
  } catch (const console::ProgramEnding& ending) {
    bool broke = ending.kind == console::ProgramEnding::Kind::Break;
    bool ran_out = ending.kind == console::ProgramEnding::Kind::Error && ending.error_number == 62;
    require(broke || ran_out, "the editor ends only with Enter, a break, or error 62 at the end of the keys");
  }
  const console::TextScreen& screen = console.screen;
  require(screen.row >= 1 && screen.row <= 25 && screen.column >= 1 && screen.column <= 81, "the cursor stays on the screen");
  require(!screen.memory.cursor_visible, "the cursor is hidden once the editor is done");
  if (!entered) return 0;

  require(line.size() <= 255, "a line holds 255 bytes at most");
  require(line.find('\0') == std::string::npos, "a line never holds byte 0");
  // When every cell the line could reach (255 bytes and the cursor's cell)
  // lies above row 24, nothing scrolled, not even Enter's line end: the line
  // stands on the cells from where it began.
  int cell = (start_row - 1) * 80 + (start_column - 1);
  if (cell + 256 <= 23 * 80) {
    for (std::size_t i = 0; i < line.size(); ++i, ++cell) {
      require(screen.memory.cells[static_cast<std::size_t>(2 * cell)] == static_cast<std::uint8_t>(line[i]),
              "the returned line is what the screen shows");
    }
  }
  return 0;
}
