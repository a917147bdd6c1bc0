// Hostile text: request lines, configuration lines, the environment and the
// command text holding escape and control sequences, C1 bytes, NUL and
// Ctrl-Z never reach the sysop's or the caller's terminal as controls. The
// bytes the screen rules obey act on the text screen as those rules say;
// every other byte is drawn as its glyph; the terminal's title, colours and
// modes are never touched by data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/render_glyphs.h"
#include "tests/support/terminal_output_check.h"
#include "tests/reliability_support.h"
#include "tests/support/terminal_harness.h"

namespace e2e::reliability {
namespace {

// Escape sequences a terminal would obey: clear, colours, title (OSC ended
// by ST), the alternate screen, a cursor report, and an 8-bit CSI.
const std::string kSequences = "\x1b[2J\x1b[31;1m\x1b]0;PWNED\x1b\\\x1b[?1049h\x1b[6n\x9b" "2J";
// The C1 bytes, which a CP437 screen shows as letters.
std::string c1_bytes() {
  std::string bytes;
  for (int b = 0x80; b <= 0x9F; ++b) bytes += static_cast<char>(b);
  return bytes;
}
// Every byte but the line ends, Ctrl-Z and the codes that move the cursor
// elsewhere; NUL among them, which the line reader drops; BEL and TAB,
// which the screen obeys.
std::string almost_every_byte() {
  std::string bytes;
  for (int b = 0; b <= 255; ++b) {
    bool moves = b == 10 || b == 11 || b == 12 || b == 13 || (b >= 28 && b <= 31);
    if (!moves && b != 26) bytes += static_cast<char>(b);
  }
  return bytes;
}
// Cursor left twice: the X goes over the A, on the text screen only.
const std::string kMoves = "AB\x1d\x1dX";
// A title change ended by BEL: the BEL is the screen's beep.
const std::string kTitleByBell = "\x1b]2;TITLE\x07";

std::string hostile_request_file() {
  return kSequences + "\r\n" + c1_bytes() + "\r\n" + almost_every_byte() + "\r\n" + kMoves + "\r\n" + kTitleByBell +
         "\r\n" + "\x1a" + "HIDDEN AFTER CTRL-Z\r\n";
}

// The rows a printed line leaves, by the screen rules for drawn bytes, BEL
// (a beep, the cursor stays) and TAB (blanks to the next tab stop); NUL
// has been dropped by the line reader. `glyph` maps a cell byte to what the
// terminal shows for it, as CP437 bytes.
struct Printed {
  std::vector<std::string> rows;
  int bells = 0;
};

Printed print_line_rows(const std::string& text, std::uint8_t (*glyph)(std::uint8_t)) {
  Printed printed;
  std::string row;
  auto draw = [&](std::uint8_t byte) {
    if (row.size() == 80) {
      printed.rows.push_back(row);
      row.clear();
    }
    row += static_cast<char>(glyph(byte));
  };
  for (char c : text) {
    auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0) continue;
    if (byte == 7) {
      ++printed.bells;
    } else if (byte == 9) {
      do draw(' ');
      while (row.size() % 8 != 0);
    } else {
      draw(byte);
    }
  }
  printed.rows.push_back(row);
  return printed;
}

std::uint8_t utf8_glyph(std::uint8_t byte) { return byte; }           // every byte shows as its own CP437 glyph
std::uint8_t cp437_glyph(std::uint8_t byte) { return terminal::cp437_stand_in(byte); }

struct TerminalKind {
  const char* name;
  const char* term;
  ScreenEncoding screen;
  terminal::Encoding encoding;
  std::uint8_t (*glyph)(std::uint8_t);
};

const TerminalKind kTerminals[] = {
    {"Utf8", "xterm-256color", ScreenEncoding::Utf8, terminal::Encoding::Utf8, utf8_glyph},
    {"Cp437", "ansi", ScreenEncoding::Cp437, terminal::Encoding::Cp437, cp437_glyph},
};

void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.name; }

std::string terminal_name(const testing::TestParamInfo<TerminalKind>& info) { return info.param.name; }

TerminalOptions options_for(const TerminalKind& kind) {
  TerminalOptions options;
  options.encoding = kind.screen;
  return options;
}

void expect_clean_output(const TerminalHarness& terminal, const TerminalKind& kind, int bells) {
  OutputVerdict verdict = check_terminal_output(terminal.output(), kind.encoding, BellRule::Allowed);
  EXPECT_TRUE(verdict.clean) << describe(verdict, terminal.output());
  EXPECT_EQ(verdict.bells, bells);
  EXPECT_EQ(terminal.bell_count(), bells);
}

class HostileText : public testing::TestWithParam<TerminalKind> {};

TEST_P(HostileText, RequestLinesAreDrawnNeverObeyedByTheTerminal) {
  const TerminalKind& kind = GetParam();
  BbsHome home;
  home.write_request_bytes(hostile_request_file());
  ProgramRun run = home.run(VORLESK_PATH);
  set_variable(run.environment, "TERM", kind.term);
  TerminalHarness terminal(run, options_for(kind));
  ASSERT_TRUE(terminal.wait_for_text(" Hit enter to continue")) << terminal.screen_text();

  // Each request line is printed with a leading blank from row 10 on.
  std::vector<std::string> expected_rows;
  int bells = 0;
  for (const std::string& line : {kSequences, c1_bytes(), almost_every_byte(), kMoves, kTitleByBell}) {
    Printed printed = print_line_rows(" " + line, kind.glyph);
    if (line == kMoves) printed.rows = {std::string(" XB")};  // the two lefts, then X over the A
    expected_rows.insert(expected_rows.end(), printed.rows.begin(), printed.rows.end());
    bells += printed.bells;
  }
  int row = 10;
  for (const std::string& expected : expected_rows) {
    EXPECT_EQ(trim_right(terminal.row_cp437(row)), trim_right(expected)) << "row " << row << "\n" << terminal.screen_text();
    // Light grey on black, as the list sets it: no colour came from the data.
    for (int column = 1; column <= TerminalHarness::kColumns; ++column) {
      ScreenCell cell = terminal.cell(row, column);
      ASSERT_EQ(cell.background, 0) << "row " << row << " column " << column;
      if (cell.character == U' ') continue;  // a blank has no foreground to show
      ASSERT_EQ(cell.foreground, 7) << "row " << row << " column " << column;
      ASSERT_FALSE(cell.blink) << "row " << row << " column " << column;
    }
    ++row;
  }
  // Nothing after the Ctrl-Z; the header is still there, nothing cleared it.
  EXPECT_EQ(trim_right(terminal.row_utf8(row + 1)), " Hit enter to continue") << terminal.screen_text();
  EXPECT_EQ(terminal.screen_text().find("HIDDEN"), std::string::npos);
  EXPECT_EQ(trim_right(terminal.row_cp437(1)), "REQUESTS");
  EXPECT_EQ(terminal.cell(1, 1).background, 1);
  expect_clean_output(terminal, kind, bells);

  terminal.send("\r");
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  expect_clean_output(terminal, kind, bells);
  EXPECT_TRUE(terminal.autowrap());
  EXPECT_TRUE(terminal.cursor().visible);
}

// A caller typing sequences, C1 characters and control keys into the form:
// nothing of it reaches the terminal but glyphs and the editor's own beeps.
TEST_P(HostileText, TypedSequencesNeverReachTheTerminal) {
  const TerminalKind& kind = GetParam();
  BbsHome home;
  ProgramRun run = home.run(VORLINDE_PATH);
  set_variable(run.environment, "TERM", kind.term);
  TerminalHarness terminal(run, options_for(kind));
  ASSERT_TRUE(terminal.wait_for_text(" File Name: ")) << terminal.screen_text();
  std::string typed = "A" + kSequences + "\xc2\x9b" "B\x1b]0;T\x07" "C" + c1_bytes() + "\x0f\x10\x11\x16\x7f" "D";
  terminal.send(typed + "\r" + typed + "\r" + typed + "\r");
  ASSERT_TRUE(terminal.wait_for_text(" Your file-request has been placed in the BBS")) << terminal.screen_text();
  terminal.send("x");  // ends the final pause
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  OutputVerdict verdict = check_terminal_output(terminal.output(), kind.encoding, BellRule::Allowed);
  EXPECT_TRUE(verdict.clean) << describe(verdict, terminal.output());
  std::optional<std::string> request = home.request_bytes();
  ASSERT_TRUE(request);
  for (char c : request->substr(0, request->size() - 2)) EXPECT_NE(c, '\x1b') << *request;
}

INSTANTIATE_TEST_SUITE_P(Terminals, HostileText, testing::ValuesIn(kTerminals), terminal_name);

// The start-up reads the configuration file, the environment and the
// command text; none of it is ever shown, so a hostile one changes nothing
// on the terminal: the run goes on, or ends with its report.
struct StartupCase {
  const char* name;
  std::string configuration;        // empty: the home's own
  std::optional<std::string> home;  // RA, when not the home's
  std::string argument;
  const char* shown;                // a text the screen then holds
};

std::vector<StartupCase> startup_cases() {
  std::string every_byte;
  for (int b = 0; b <= 255; ++b) {
    if (b != 13 && b != 26) every_byte += static_cast<char>(b);
  }
  return {
      {"ConfigurationLinesOfEveryByte", every_byte + "\r\n" + kSequences + "\r\n;VORLINDE\r\n", std::nullopt, "2",
       " File Name: "},
      {"ScreenDirectoryOfSequences", ";VORLINDE\r\n" + kSequences + "\r\n", std::nullopt, "2", "Bad file name in module"},
      {"HomeOfSequences", "", kSequences + kTitleByBell, "2", "Bad file name in module"},
      {"CommandTextOfSequences", "", std::nullopt, kSequences + kTitleByBell, " File Name: "},
  };
}

void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

class HostileStartup : public testing::TestWithParam<StartupCase> {};

TEST_P(HostileStartup, NothingOfItReachesTheTerminal) {
  const StartupCase& c = GetParam();
  BbsHome home;
  if (!c.configuration.empty()) {
    std::string screens = c.configuration.ends_with(";VORLINDE\r\n") ? home.screen_directory() : "";
    home.write_configuration(c.configuration + screens + "\r\n");
  }
  ProgramRun run = home.run(VORLINDE_PATH, {c.argument});
  if (c.home) set_variable(run.environment, "RA", *c.home);
  TerminalHarness terminal(run);
  ASSERT_TRUE(terminal.wait_for_text(c.shown)) << terminal.screen_text();
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(128 + SIGTERM));
  OutputVerdict verdict = check_terminal_output(terminal.output(), terminal::Encoding::Utf8, BellRule::Refused);
  EXPECT_TRUE(verdict.clean) << describe(verdict, terminal.output());
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileStartup, testing::ValuesIn(startup_cases()),
                         [](const testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e::reliability
