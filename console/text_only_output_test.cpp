// Text-only terminals: what print_line and put_text write as text, and the
// echo of the line editor in glyphs, blanks and backspaces.
#include "console/display_output.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/test_support.h"
#include "terminal/pc_keys.h"

namespace console {
namespace {

using namespace std::chrono_literals;
namespace scan = terminal::scan;
using terminal::extended;

constexpr terminal::KeyEvent kEnter{13, 28}, kBackspace{8, 14}, kEsc{27, 1}, kCtrlC{3, 46};
constexpr terminal::KeyEvent kHome = extended(scan::kHome), kLeft = extended(scan::kLeft), kUp = extended(scan::kUp),
                         kDel = extended(scan::kDelete), kIns = extended(scan::kInsert);

struct TextOnly : ::testing::Test {
  TextOnly() { host.text_only_terminal = true; }
  host::FakeHost host;
};

TEST_F(TextOnly, PrintedTextIsTextLines) {
  Console console(host, testing::kTestIdentity, {}, {});
  ASSERT_TRUE(console.text_only());
  // A tab to the next stop, a bell, CR as a line end; the codes that move
  // the cursor (11, 28) have no text form.
  print_line(console, "a\tb\x07" "c\rd\x0b\x1c" "e");
  // A text that does not fit in the rest of the row starts a new line.
  put_text(console, std::string(70, 'x'));
  print_line(console, std::string(20, 'y'));
  EXPECT_EQ(host.plain_output, "a       b" "c\r\nde\r\n" + std::string(70, 'x') + "\r\n" + std::string(20, 'y') + "\r\n");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.frames_drawn, 0);
  // The text screen is kept all the same, controls obeyed.
  EXPECT_EQ(testing::row_text(console.screen, 1).substr(0, 10), "ae      bc");
}

struct EchoCase {
  const char* what;
  std::vector<terminal::KeyEvent> keys;  // typed one by one, Enter last
  std::string returned;
  std::string echoed;  // after the prompt "? "
};

terminal::KeyEvent key(char c) { return terminal::KeyEvent{static_cast<std::uint8_t>(c), 0}; }

TEST_F(TextOnly, EveryKeyIsEchoedAsTyped) {
  const EchoCase kCases[] = {
      {"typing", {key('a'), key('b'), kEnter}, "ab", "ab\r\n"},
      {"Backspace at the end", {key('a'), key('b'), kBackspace, key('c'), kEnter}, "ac", "ab\b \bc\r\n"},
      {"Home, then overwriting", {key('a'), key('b'), key('c'), kHome, key('X'), kEnter}, "Xbc", "abc\b\b\bXbc\b\b\r\n"},
      {"inserting in the middle", {key('a'), key('c'), kLeft, kIns, key('b'), kEnter}, "abc", "ac\bbc\b\r\n"},
      {"Del in the middle", {key('a'), key('b'), key('c'), kLeft, kLeft, kDel, kEnter}, "ac", "abc\b\bc \b\b\r\n"},
      {"Esc erases the line", {key('a'), key('b'), kEsc, key('z'), kEnter}, "z", "ab\b\b  \b\bz\r\n"},
      {"a control typed shows as a glyph byte", {key('\x01'), kEnter}, "\x01", "\x01\r\n"},
  };
  for (const EchoCase& c : kCases) {
    SCOPED_TRACE(c.what);
    host::FakeHost fake;
    fake.text_only_terminal = true;
    Console console(fake, testing::kTestIdentity, {}, {});
    auto delay = 0ms;
    for (terminal::KeyEvent k : c.keys) fake.type_key(k, delay += 10ms);
    EXPECT_EQ(read_line(console, "? "), c.returned);
    EXPECT_EQ(fake.plain_output, "? " + c.echoed);
  }
}

TEST_F(TextOnly, ABeepIsABellAndCtrlCEchoesToTheEndFirst) {
  host.type_key(kUp, 10ms);
  host.type_text("ab", 20ms);
  host.type_key(kLeft, 30ms);
  host.type_key(kCtrlC, 40ms);
  host.type_text("k", 1s);  // for the closing prompt
  testing::RunResult result = testing::run_logic(host, [](Console& console) { read_line(console, "? "); });
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Break);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(host.plain_output.starts_with("? ab\bb*Break*")) << host.plain_output;
  EXPECT_EQ(host.frames_drawn, 0);
}

TEST(KeepToText, AFullScreenConsoleTurnsToTextLines) {
  host::FakeHost host;
  Console console(host, testing::kTestIdentity, {}, {});
  ASSERT_TRUE(console.full_screen());
  keep_to_text(console);
  EXPECT_TRUE(console.text_only());
  EXPECT_TRUE(host.text_only_terminal);
  print_line(console, "hello");
  refresh_display(console);
  EXPECT_EQ(host.plain_output, "hello\r\n");
  EXPECT_EQ(host.frames_drawn, 0);
}

}  // namespace
}  // namespace console
