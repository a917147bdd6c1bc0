// The demo form under real terminals from Debian: GNU screen, whose own
// terminal type has no BCE, no ECH and 8 colours, and tmux (tmux-256color:
// no BCE, no ECH, 256 colours). Each runs vorlinde as a user would run it,
// and its screen is read back and compared cell by cell, colours included,
// with the same form on an xterm: no blank may show the terminal's default
// background (a hole in the form), no colour may differ.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/doubles/test_directory.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

constexpr int kFieldRow = 13;
constexpr std::string_view kFilePrompt = " File Name: ";

// A cell as the eye sees it: bold on one of the 8 colours is its bright
// half, and a blank shows only its background.
struct Seen {
  char32_t character = U' ';
  int foreground = kNoPcColour;
  int background = kNoPcColour;
  bool operator==(const Seen&) const = default;
};

Seen seen(char32_t character, int foreground, int background, bool bold) {
  if (character == U' ') return Seen{U' ', kNoPcColour, background};
  if (bold && foreground >= 0 && foreground < 8) foreground |= 8;
  return Seen{character, foreground, background};
}

using Grid = std::array<std::array<Seen, TerminalHarness::kColumns>, TerminalHarness::kRows>;

// The cells of a terminal harness or of a bare screen.
template <typename Screen>
Grid grid_of(const Screen& screen) {
  Grid grid;
  for (int row = 1; row <= TerminalHarness::kRows; ++row) {
    for (int column = 1; column <= TerminalHarness::kColumns; ++column) {
      ScreenCell cell = screen.cell(row, column);
      grid[row - 1][column - 1] = seen(cell.character, cell.foreground, cell.background, cell.bold);
    }
  }
  return grid;
}

// The cells of `rows` (lines of text with SGR sequences, as tmux captures a
// pane) shown on a fresh 80 x 25 terminal.
Grid grid_of_capture(const std::string& rows) {
  VtermScreen screen;
  std::string input;
  std::string_view lines = rows;
  if (lines.ends_with('\n')) lines.remove_suffix(1);  // a line feed after row 25 would scroll
  // Colours run on from one line to the next, as tmux writes them.
  for (char c : lines) input += c == '\n' ? std::string("\r\n") : std::string(1, c);
  screen.feed(input);
  return grid_of(screen);
}

std::string differences(const Grid& shown, const Grid& wanted) {
  std::ostringstream out;
  int reported = 0;
  for (int row = 0; row < TerminalHarness::kRows; ++row) {
    for (int column = 0; column < TerminalHarness::kColumns; ++column) {
      const Seen& a = shown[row][column];
      const Seen& b = wanted[row][column];
      if (a != b && reported++ < 10) {
        out << "row " << row + 1 << " column " << column + 1 << ": shows U+" << std::hex
            << static_cast<int>(a.character) << std::dec << " fg " << a.foreground << " bg " << a.background
            << "; wants U+" << std::hex << static_cast<int>(b.character) << std::dec << " fg " << b.foreground
            << " bg " << b.background << "\n";
      }
    }
  }
  return out.str();
}

std::string text_of(const Grid& grid) {
  std::string text;
  for (const auto& row : grid) {
    std::u32string line;
    for (const Seen& cell : row) line += cell.character;
    while (!line.empty() && line.back() == U' ') line.pop_back();
    for (char32_t c : line) append_utf8(text, c);
    text += "\n";
  }
  return text;
}

bool form_waits(const TerminalHarness& terminal) {
  CursorState cursor = terminal.cursor();
  return terminal.row_utf8(kFieldRow).starts_with(kFilePrompt) && cursor.visible && cursor.row == kFieldRow &&
         cursor.column == static_cast<int>(kFilePrompt.size()) + 1;
}

void add_demo_home(ProgramRun& run) {
  set_variable(run.environment, "RA", DEMO_BBS_DIR);
  set_variable(run.environment, "PATH", "/usr/bin:/bin");
}

// The demo form on an xterm, as far as it waits for the file name.
Grid form_on_xterm() {
  ProgramRun run;
  run.program = VORLINDE_PATH;
  run.arguments = {"2"};
  add_demo_home(run);
  TerminalHarness terminal(run);
  EXPECT_TRUE(terminal.wait_until([&] { return form_waits(terminal); })) << terminal.screen_text();
  return grid_of(terminal);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A helper command of the terminal's own (hardcopy, capture-pane, quit).
std::string command_output(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
  ProgramRun run;
  run.program = program;
  run.arguments = arguments;
  run.environment = environment;
  PipeResult result = run_with_pipes(run);
  EXPECT_TRUE(result.status && *result.status == exited_with(0)) << program << ": " << result.error_output;
  return result.output;
}

TEST(RealTerminals, GnuScreenShowsTheDemoFormWithoutAHole) {
  Grid wanted = form_on_xterm();
  host::testing::TestDirectory scratch;
  std::string sockets = scratch / "sockets";
  std::filesystem::create_directory(sockets);
  std::filesystem::permissions(sockets, std::filesystem::perms::owner_all);
  host::testing::write_file(scratch / "screenrc", "startup_message off\nterm screen\ndefbce off\ndefutf8 on\n");

  ProgramRun run;
  run.program = "/usr/bin/screen";
  run.arguments = {"-U", "-c", scratch / "screenrc", "-S", "vorform", VORLINDE_PATH, "2"};
  add_demo_home(run);
  set_variable(run.environment, "SCREENDIR", sockets);
  set_variable(run.environment, "HOME", scratch.path());
  {
    TerminalHarness terminal(run);
    ASSERT_TRUE(terminal.wait_until([&] { return form_waits(terminal); })) << terminal.screen_text();
    EXPECT_EQ(differences(grid_of(terminal), wanted), "");

    // screen's own copy of its window (text only, its line graphics in a
    // character set of its own): the form's words where the PC has them.
    std::string copy = scratch / "hardcopy";
    command_output("/usr/bin/screen", {"-S", "vorform", "-X", "hardcopy", copy}, run.environment);
    // -X only hands the command over; a query answers once the session has
    // done everything before it, the copy included.
    command_output("/usr/bin/screen", {"-S", "vorform", "-Q", "info"}, run.environment);
    std::vector<std::string> copied;
    std::istringstream lines(read_file(copy));
    for (std::string line; std::getline(lines, line);) copied.push_back(line);
    ASSERT_GE(copied.size(), static_cast<std::size_t>(TerminalHarness::kRows)) << read_file(copy);
    std::vector<std::string> shown;
    std::istringstream wanted_lines(text_of(wanted));
    for (std::string line; std::getline(wanted_lines, line);) shown.push_back(line);
    for (int row : {6, 8, kFieldRow}) {
      std::string ascii;
      for (char c : shown[static_cast<std::size_t>(row - 1)]) ascii += static_cast<unsigned char>(c) < 0x80 ? c : '\x01';
      std::string words = ascii.substr(ascii.find_first_not_of("\x01 "));
      words = words.substr(0, words.find('\x01'));
      EXPECT_NE(copied[static_cast<std::size_t>(row - 1)].find(words), std::string::npos) << "row " << row << ": " << words;
    }
    command_output("/usr/bin/screen", {"-S", "vorform", "-X", "quit"}, run.environment);
  }
}

TEST(RealTerminals, TmuxShowsTheDemoFormWithoutAHole) {
  Grid wanted = form_on_xterm();
  host::testing::TestDirectory scratch;
  host::testing::write_file(scratch / "tmux.conf", "set -g status off\nset -g default-terminal tmux-256color\n");

  ProgramRun run;
  run.program = "/usr/bin/tmux";
  run.arguments = {"-L", "vorform", "-f", scratch / "tmux.conf", "new-session", std::string(VORLINDE_PATH) + " 2"};
  add_demo_home(run);
  set_variable(run.environment, "TMUX_TMPDIR", scratch.path());
  set_variable(run.environment, "HOME", scratch.path());
  {
    TerminalHarness terminal(run);
    ASSERT_TRUE(terminal.wait_until([&] { return form_waits(terminal); })) << terminal.screen_text();
    EXPECT_EQ(differences(grid_of(terminal), wanted), "");

    // tmux's own copy of its pane, with its colours.
    std::string pane = command_output("/usr/bin/tmux", {"-L", "vorform", "capture-pane", "-p", "-e", "-N"}, run.environment);
    EXPECT_EQ(differences(grid_of_capture(pane), wanted), "");
    command_output("/usr/bin/tmux", {"-L", "vorform", "kill-server"}, run.environment);
  }
}

// A block cursor takes the colour of the cell's foreground: the blank under
// the cursor carries the foreground of its attribute, here the field's
// text colour, which the typed character shows.
TEST(RealTerminals, TheCursorsBlankCarriesTheFieldsForeground) {
  struct Kind {
    const char* term;
    const char* language;
    ScreenEncoding encoding;
  };
  for (const Kind& kind : {Kind{"xterm-256color", "C.UTF-8", ScreenEncoding::Utf8},
                           Kind{"ansi", "C", ScreenEncoding::Cp437},
                           Kind{"no-such-terminal-xyz", "C.UTF-8", ScreenEncoding::Utf8}}) {
    SCOPED_TRACE(kind.term);
    ProgramRun run;
    run.program = VORLINDE_PATH;
    run.arguments = {"2"};
    add_demo_home(run);
    set_variable(run.environment, "TERM", kind.term);
    set_variable(run.environment, "LANG", kind.language);
    TerminalOptions options;
    options.encoding = kind.encoding;
    TerminalHarness terminal(run, options);
    ASSERT_TRUE(terminal.wait_until([&] { return form_waits(terminal); })) << terminal.screen_text();
    int column = terminal.cursor().column;
    ASSERT_TRUE(terminal.send("X"));
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.cursor().column == column + 1; }));
    ScreenCell typed = terminal.cell(kFieldRow, column);
    ScreenCell under_cursor = terminal.cell(kFieldRow, column + 1);
    ASSERT_EQ(under_cursor.character, U' ');
    EXPECT_EQ(seen(U'x', under_cursor.foreground, under_cursor.background, under_cursor.bold).foreground,
              seen(U'x', typed.foreground, typed.background, typed.bold).foreground);
  }
}

}  // namespace
}  // namespace e2e
