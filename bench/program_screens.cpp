// Driving the programs through the end-to-end harness and cutting their
// output into the screens measured.
#include "bench/program_screens.h"

#include <stdexcept>

#include "bench/screen_grid.h"
#include "console/text_screen.h"
#include "terminal/cp437.h"
#include "terminal/renderer.h"
#include "host/terminfo.h"
#include "tests/support/terminal_harness.h"

namespace bench {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kContinuePrompt = " Hit enter to continue";
constexpr std::string_view kFileNamePrompt = " File Name: ";
constexpr int kFileNameRow = 13;

e2e::ProgramRun program_run(const char* program, const BbsHome& home, const BenchTerminal& kind) {
  e2e::ProgramRun run;
  run.program = program;
  run.arguments = {"2"};
  run.environment = home.environment();
  e2e::set_variable(run.environment, "TERM", kind.term);
  e2e::set_variable(run.environment, "LANG", kind.language);
  if (*kind.extras != '\0') e2e::set_variable(run.environment, "VOR_TERM_EXTRAS", kind.extras);
  return run;
}

e2e::TerminalOptions options_for(const BenchTerminal& kind) {
  e2e::TerminalOptions options;
  options.encoding = kind.cp437 ? e2e::ScreenEncoding::Cp437 : e2e::ScreenEncoding::Utf8;
  return options;
}

void require(bool met, const std::string& what, const e2e::TerminalHarness& terminal) {
  if (!met) throw std::runtime_error(what + "; the screen shows:\n" + terminal.screen_text());
}

// A program writes each frame in one piece and then waits, so once the
// awaited screen is there nothing more may follow it. A short look makes
// sure, so that a screen is never cut in two.
void require_quiet(e2e::TerminalHarness& terminal, const std::string& what) {
  std::size_t size = terminal.output().size();
  bool more = terminal.wait_until([&] { return terminal.output().size() != size; }, 200ms);
  require(!more, what + ": more output followed the awaited screen", terminal);
}

MeasuredScreen take_screen(std::string name, const e2e::TerminalHarness& terminal, std::size_t from,
                           const terminal::Frame& before) {
  return MeasuredScreen{std::move(name), terminal.output().substr(from), grid_of(terminal), before};
}

terminal::Frame blank_screen() {
  console::TextScreen screen;
  console::blank_rows(screen, 1, console::kScreenRows);
  return screen.memory;
}

// What the renderer sends for `after` once the terminal shows `before`.
std::string render_change(const terminal::Frame& before, const terminal::Frame& after) {
  terminal::Renderer renderer(xterm_profile());
  renderer.start();
  std::string bytes;
  renderer.render(before, bytes);
  bytes.clear();
  renderer.render(after, bytes);
  return bytes;
}

bool listing_waits(const e2e::TerminalHarness& terminal) {
  e2e::CursorState cursor = terminal.cursor();
  return terminal.row_utf8(23).starts_with(kContinuePrompt) && cursor.row == 24 && cursor.column == 1;
}

}  // namespace

std::vector<MeasuredScreen> measure_form(const BbsHome& home, const BenchTerminal& kind) {
  e2e::TerminalHarness terminal(program_run(VORLINDE_PATH, home, kind), options_for(kind));
  std::vector<MeasuredScreen> screens;

  // The form waits for the file name with the cursor shown at the field.
  require(terminal.wait_until([&] {
            e2e::CursorState cursor = terminal.cursor();
            return terminal.row_utf8(kFileNameRow).starts_with(kFileNamePrompt) && cursor.visible &&
                   cursor.row == kFileNameRow && cursor.column == static_cast<int>(kFileNamePrompt.size()) + 1;
          }),
          "the form did not ask for a file name", terminal);
  require_quiet(terminal, "first frame");
  screens.push_back(take_screen("form_first_frame", terminal, 0, blank_screen()));

  for (char typed : std::string_view("FILES.ZI")) {
    int column = terminal.cursor().column;
    terminal.send(std::string(1, typed));
    require(terminal.wait_until([&] { return terminal.cursor().column == column + 1; }), "typing did not echo",
            terminal);
  }
  require_quiet(terminal, "typing");
  terminal::Frame typed_so_far = grid_of(terminal);
  std::size_t before = terminal.output().size();
  int row = terminal.cursor().row;
  int column = terminal.cursor().column;
  terminal.send("P");
  require(terminal.wait_until([&] {
            return terminal.cursor().column == column + 1 && terminal.cell(row, column).character == U'P';
          }),
          "the typed character did not show", terminal);
  require_quiet(terminal, "typed character");
  screens.push_back(take_screen("typed_character", terminal, before, typed_so_far));
  return screens;
}

std::vector<MeasuredScreen> measure_listing(const BbsHome& home, const BenchTerminal& kind) {
  e2e::TerminalHarness terminal(program_run(VORLESK_PATH, home, kind), options_for(kind));
  std::vector<MeasuredScreen> screens;

  require(terminal.wait_until([&] { return listing_waits(terminal); }), "the first page did not come", terminal);
  require_quiet(terminal, "first page");
  screens.push_back(take_screen("listing_first_page", terminal, 0, blank_screen()));

  std::size_t before = terminal.output().size();
  std::string thirteenth = " " + request_text(13);
  terminal.send("\r");
  require(terminal.wait_until([&] { return terminal.row_utf8(10).starts_with(thirteenth) && listing_waits(terminal); }),
          "the next page did not come", terminal);
  require_quiet(terminal, "next page");
  screens.push_back(take_screen("listing_next_page", terminal, before, screens.front().grid));
  return screens;
}

ScrollMeasure measure_scroll(const terminal::Frame& page, const std::string& line) {
  // The console's own rules make the scrolled screen: the line printed at
  // row 24 in colour 7, and the line end that scrolls the print window.
  console::TextScreen screen;
  screen.memory = page;
  screen.row = 24;
  screen.column = 1;
  screen.attribute = 7;
  std::string printed = " " + line;
  console::write_text(screen, printed, console::ControlCodes::Obeyed);
  int printed_row = screen.row - 1;  // where the line end's scroll leaves it
  console::new_line(screen);
  terminal::Frame scrolled = screen.memory;
  scrolled.cursor_row = screen.row;
  scrolled.cursor_column = screen.column;
  scrolled.cursor_visible = false;

  // The same screen with the printed row still blank: what the row alone costs.
  console::TextScreen without_row;
  without_row.memory = scrolled;
  without_row.attribute = 7;
  console::blank_rows(without_row, printed_row, printed_row);

  std::size_t glyph_bytes = 0;
  for (char byte : printed) glyph_bytes += terminal::cp437_utf8(static_cast<std::uint8_t>(byte)).size();
  return ScrollMeasure{MeasuredScreen{"print_window_scroll", render_change(page, scrolled), scrolled, page},
                       glyph_bytes, render_change(without_row.memory, scrolled).size()};
}

std::string renderer_start_sequences() { return terminal::Renderer(xterm_profile()).start(); }

terminal::TerminalProfile xterm_profile() { return host::detect_terminal_profile("UTF-8", kXterm.term, ""); }

}  // namespace bench
