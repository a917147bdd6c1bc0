// The line editor end to end, through vorlinde's first field: every key of
// the editor fed as the bytes real terminals send, what it does on the
// screen (text, cursor place and shape, the bell) and the text it gives the
// form, which the request file shows byte for byte. Then the screen-visible
// behaviours: wrap at column 80, a text ending there, Ctrl+C and SIGINT, an
// ANSI-BBS terminal.
#include <signal.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/form_fixture.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

const std::string kFilePrompt = " File Name: ";
constexpr int kFieldRow = 13;
constexpr int kFirstColumn = 13;  // right after the prompt

// Bytes to send, and, when given, the field text to wait for before going on
// (after a lone Esc, which counts only once no further byte follows).
struct Step {
  std::string bytes;
  std::optional<std::string> then_shows = std::nullopt;
};

struct KeyCase {
  const char* what;
  std::vector<Step> steps;
  std::string edit_line;  // as shown after the prompt, CP437 bytes
  int column;             // of the screen cursor, on the field's row
  std::optional<std::string> stored = std::nullopt;  // the file name written, when not the edit line
  int bells = 0;
  CursorShape shape = CursorShape::Underline;  // Block in insert mode
};

// The field's row as the terminal shows it, columns 1 to 50, trailing
// blanks cut, in CP437 bytes.
std::string field_shown(const TerminalHarness& terminal) {
  return trim_right(terminal.row_cp437(kFieldRow).substr(0, kBlankColumns));
}

std::string describe(const TerminalHarness& terminal) {
  CursorState cursor = terminal.cursor();
  return terminal.screen_text() + "cursor " + std::to_string(cursor.row) + "," + std::to_string(cursor.column) +
         (cursor.visible ? " visible" : " hidden") + (cursor.shape == CursorShape::Block ? " block" : " other") +
         ", bells " + std::to_string(terminal.bell_count());
}

// Enter in the remaining fields, a mailbox name, a key to cut the pause
// short; the file name as the request file holds it.
std::optional<std::string> place_request(TerminalHarness& terminal, const FormHome& home) {
  if (!terminal.send("\r") || !terminal.wait_for_text(" Description: ")) return std::nullopt;
  if (!terminal.send("\r") || !terminal.wait_for_text(" Mailbox-name: ")) return std::nullopt;
  if (!terminal.send("m\r") || !terminal.wait_for_text(" Your file-request has been placed in the BBS")) {
    return std::nullopt;
  }
  terminal.send("x");
  if (terminal.wait_for_exit() != exited_with(0)) return std::nullopt;
  std::optional<std::string> bytes = home.request_bytes();
  const std::string head = "m - ", tail = " -> \r\n";
  if (!bytes || !bytes->starts_with(head) || !bytes->ends_with(tail)) return bytes;
  return bytes->substr(head.size(), bytes->size() - head.size() - tail.size());
}

void run_case(const KeyCase& c, const std::string& term = "xterm-256color") {
  SCOPED_TRACE(c.what);
  FormHome home;
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "TERM", term);
  TerminalOptions options;
  options.encoding = term == "ansi" ? ScreenEncoding::Cp437 : ScreenEncoding::Utf8;
  TerminalHarness terminal(run, options);
  ASSERT_TRUE(wait_for_field(terminal, kFilePrompt, kFieldRow)) << terminal.screen_text();

  for (const Step& step : c.steps) {
    ASSERT_TRUE(terminal.send(step.bytes));
    if (step.then_shows) {
      ASSERT_TRUE(terminal.wait_until([&] { return field_shown(terminal) == trim_right(kFilePrompt + *step.then_shows); }))
          << describe(terminal);
    }
  }
  // Waiting for the next key: the text, the cursor on the cell of the cursor
  // position in the shape of the mode (ANSI-BBS clients are sent no shape),
  // and the bell as often as it rang.
  bool shapes = term != "ansi";
  bool settled = terminal.wait_until([&] {
    CursorState cursor = terminal.cursor();
    return field_shown(terminal) == trim_right(kFilePrompt + c.edit_line) && cursor.row == kFieldRow &&
           cursor.column == c.column && cursor.visible && (!shapes || cursor.shape == c.shape) &&
           terminal.bell_count() == c.bells;
  });
  ASSERT_TRUE(settled) << describe(terminal);
  EXPECT_EQ(place_request(terminal, home), c.stored.value_or(c.edit_line)) << describe(terminal);
  EXPECT_EQ(terminal.bell_count(), c.bells);
}

// The keys of the line editor, each in the forms terminals send it.
TEST(KeyboardEndToEnd, EveryKeyOfTheLineEditor) {
  const std::string kHome = "\x1b[H";
  const KeyCase cases[] = {
      {"characters", {{"game.zip"}}, "game.zip", 21},
      // Home: xterm, VT220 family, rxvt, application mode; Ctrl+K.
      {"Home CSI H", {{"abc\x1b[HX"}}, "Xbc", 14},
      {"Home CSI 1~", {{"abc\x1b[1~X"}}, "Xbc", 14},
      {"Home CSI 7~", {{"abc\x1b[7~X"}}, "Xbc", 14},
      {"Home SS3 H", {{"abc\x1bOHX"}}, "Xbc", 14},
      {"Ctrl+K", {{"abc\x0bX"}}, "Xbc", 14},
      // End: xterm, VT220 family, rxvt, application mode, ANSI-BBS; Ctrl+N.
      {"End CSI F", {{"abc" + kHome + "\x1b[FX"}}, "abcX", 17},
      {"End CSI 4~", {{"abc" + kHome + "\x1b[4~X"}}, "abcX", 17},
      {"End CSI 8~", {{"abc" + kHome + "\x1b[8~X"}}, "abcX", 17},
      {"End SS3 F", {{"abc" + kHome + "\x1bOFX"}}, "abcX", 17},
      {"End CSI K", {{"abc" + kHome + "\x1b[KX"}}, "abcX", 17},
      {"Ctrl+N", {{"abc" + kHome + "\x0eX"}}, "abcX", 17},
      {"Left", {{"abc\x1b[DX"}}, "abX", 16},
      {"Left SS3 D", {{"abc\x1bODX"}}, "abX", 16},
      {"Ctrl+]", {{"abc\x1dX"}}, "abX", 16},
      {"Right", {{"abc" + kHome + "\x1b[CX"}}, "aXc", 15},
      {"Ctrl+\\", {{"abc" + kHome + "\x1cX"}}, "aXc", 15},
      {"Right at the end stores a space", {{"ab\x1b[CX"}}, "ab X", 17},
      {"Ctrl+Left", {{"one two\x1b[1;5DX"}}, "one Xwo", 18},
      {"Ctrl+Left rxvt", {{"one two\x1bOdX"}}, "one Xwo", 18},
      {"Ctrl+B", {{"one two\x02X"}}, "one Xwo", 18},
      {"Ctrl+Right", {{"one two" + kHome + "\x1b[1;5CX"}}, "one Xwo", 18},
      {"Ctrl+F", {{"one two" + kHome + "\x06X"}}, "one Xwo", 18},
      {"Del", {{"abc" + kHome + "\x1b[3~"}}, "bc", 13},
      {"Backspace 127", {{"abc\x7f"}}, "ab", 15},
      {"Backspace 8", {{"abc\x08"}}, "ab", 15},
      {"Backspace at position 0", {{"abc" + kHome + "\x7f"}}, "bc", 13},
      {"Ins", {{"abc" + kHome + "\x1b[2~X"}}, "Xabc", 14, std::nullopt, 0, CursorShape::Block},
      {"Ctrl+R", {{"abc" + kHome + "\x12X"}}, "Xabc", 14, std::nullopt, 0, CursorShape::Block},
      {"Ctrl+J switches insert mode off", {{"abc\x1b[D\x1b[2~\nX"}}, "abX", 16},
      {"Esc alone", {{"abc", "abc"}, {"\x1b", ""}, {"d"}}, "d", 14},
      {"Ctrl+U", {{"abc\x15" "d"}}, "d", 14},
      {"Ctrl+End", {{"abcdef" + kHome + "\x1b[C\x1b[C\x1b[1;5F"}}, "ab", 15},
      {"Ctrl+E", {{"abcdef" + kHome + "\x1b[C\x1b[C\x05"}}, "ab", 15},
      {"Tab", {{"abc\tX"}}, "abc     X", 22},
      {"Ctrl+T does nothing", {{"ab\x14" "c"}}, "abc", 16},
      {"F1, F5 and F12 are silent", {{"ab\x1bOP\x1b[15~\x1b[24~" "c"}}, "abc", 16},
      // Ctrl+A, D, O, P, Q, S, V, W, X, Y are characters; Ctrl+Z too, but
      // the form takes it out of the field.
      {"Ctrl+letters that are characters", {{"a\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"}},
       "a\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", 25, "a\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19"},
      // Up, Down, PgUp, PgDn, Shift+Tab, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn,
      // Alt+F1, Alt+a, Alt+1, Ctrl+2, Ctrl+G, Ctrl+L, Ctrl+^, Ctrl+_.
      {"keys that only beep",
       {{std::string("a\x1b[A\x1b[B\x1b[5~\x1b[6~\x1b[Z\x1b[1;5H\x1b[5;5~\x1b[6;5~\x1b[1;3P\x1b" "a\x1b" "1") +
         '\0' + "\x07\x0c\x1e\x1f" "b"}},
       "ab", 15, std::nullopt, 16},
      // Ctrl+Up, Alt+Enter and a sequence no terminal sends.
      {"keys dropped without a sound", {{"a\x1b[1;5A\x1b\r\x1b[99~b"}}, "ab", 15},
      {"Enter returns the whole line wherever the cursor is", {{"abc" + kHome}}, "abc", 13},
      {"a UTF-8 character becomes its CP437 code", {{"caf\xc3\xa9"}}, "caf\x82", 17},
      // Its CP437 code 224 is one the PC keyboard uses as a marker.
      {"alpha is dropped as the PC drops code 224", {{"a\xce\xb1" "b"}}, "ab", 15},
      // A character is never a key: the pictures of Ctrl+C, Enter,
      // Backspace, Tab and Esc (heart, note, inverse bullet, circle, left
      // arrow) beep; those of keys that are characters are characters.
      {"pictures of editing keys beep",
       {{"FOO\xe2\x99\xa5\xe2\x99\xaa\xe2\x97\x98\xe2\x97\x8b\xe2\x86\x90.ZIP"}}, "FOO.ZIP", 20, std::nullopt, 5},
      {"pictures of character keys are characters: smiley, house", {{"a\xe2\x98\xba\xe2\x8c\x82"}}, "a\x01\x7f", 16},
      {"a character CP437 lacks beeps: euro, o double acute", {{"a\xe2\x82\xac\xc5\x91" "b"}}, "ab", 15,
       std::nullopt, 2},
  };
  for (const KeyCase& c : cases) run_case(c);
}

// With TERM naming an ANSI-BBS client, 127 is Del and 8 Backspace, and the
// client's own Ins and End arrive.
TEST(KeyboardEndToEnd, AnAnsiBbsTerminal) {
  const KeyCase cases[] = {
      {"127 is Del", {{"abc\x1b[D\x7f"}}, "ab", 15},
      {"8 is Backspace", {{"abc\x1b[D\x08"}}, "ac", 14},
      {"Ins CSI @", {{"abc\x1b[H\x1b[@X"}}, "Xabc", 14},
      // A caller typing UTF-8 on a CP437 door: e acute is taken, o double
      // acute and the euro sign, which CP437 lacks, are refused.
      {"UTF-8 characters CP437 lacks are refused", {{"CAF\xc3\xa9\xc5\x91\xe2\x82\xac.ZIP"}}, "CAF\x82.ZIP", 21,
       std::nullopt, 2},
  };
  for (const KeyCase& c : cases) run_case(c, "ansi");
}

std::unique_ptr<TerminalHarness> start_form(const FormHome& home) {
  auto terminal = std::make_unique<TerminalHarness>(home.vorlinde(FormLanguage::English));
  EXPECT_TRUE(wait_for_field(*terminal, kFilePrompt, kFieldRow)) << terminal->screen_text();
  return terminal;
}

bool cursor_at(const TerminalHarness& terminal, int row, int column) {
  CursorState cursor = terminal.cursor();
  return cursor.visible && cursor.row == row && cursor.column == column;
}

TEST(KeyboardEndToEnd, TextWrapsFromColumn80ToTheNextRow) {
  FormHome home;
  auto terminal = start_form(home);
  const std::string to_column_80(80 - kFirstColumn + 1, 'x');

  // Up to column 80: the cursor waits at column 1 of the next row.
  ASSERT_TRUE(terminal->send(to_column_80));
  ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, 14, 1); })) << describe(*terminal);
  EXPECT_EQ(terminal->row_utf8(kFieldRow), kFilePrompt + to_column_80);
  // One more goes there; Backspace takes it away again.
  ASSERT_TRUE(terminal->send("y"));
  ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, 14, 2); })) << describe(*terminal);
  EXPECT_EQ(terminal->cell(14, 1).character, U'y');
  ASSERT_TRUE(terminal->send(keys::kBackspace));
  ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, 14, 1) && terminal->cell(14, 1).character == U' '; }))
      << describe(*terminal);
  // Home and End cross the row end.
  ASSERT_TRUE(terminal->send(keys::kHome));
  ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, kFieldRow, kFirstColumn); })) << describe(*terminal);
  ASSERT_TRUE(terminal->send(keys::kEnd));
  ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, 14, 1); })) << describe(*terminal);
  EXPECT_EQ(place_request(*terminal, home), to_column_80);
}

// A mailbox name that ends in column 80: Enter passes over the row below,
// so the empty line and the message come one row lower than usual.
TEST(KeyboardEndToEnd, ATextEndingInColumn80PassesOverARowAfterEnter) {
  FormHome home;
  auto terminal = start_form(home);
  ASSERT_TRUE(terminal->send("game.zip\r"));
  ASSERT_TRUE(terminal->wait_for_text(" Description: "));
  ASSERT_TRUE(terminal->send("\r"));
  ASSERT_TRUE(terminal->wait_for_text(" Mailbox-name: "));
  const std::string mailbox(80 - 15, 'm');
  ASSERT_TRUE(terminal->send(mailbox + "\r"));
  ASSERT_TRUE(terminal->wait_for_text(" Your file-request has been placed in the BBS")) << describe(*terminal);

  EXPECT_EQ(row_start(*terminal, 17), "");  // passed over: still the image's blanks
  EXPECT_EQ(terminal->cell(17, kBlankColumns).background, 1);
  EXPECT_EQ(row_start(*terminal, 18, 45), " Your file-request has been placed in the BBS");
  terminal->send("x");
  EXPECT_EQ(terminal->wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), mailbox + " - game.zip -> \r\n");
}

// Ctrl+C typed, or SIGINT (Ctrl+Break) sent while the field waits for a key.
struct BreakCase {
  const char* what;
  bool signal;
};

TEST(KeyboardEndToEnd, CtrlCAndSigintBreakOffTheField) {
  for (BreakCase c : {BreakCase{"Ctrl+C", false}, BreakCase{"SIGINT", true}}) {
    SCOPED_TRACE(c.what);
    FormHome home;
    auto terminal = start_form(home);
    ASSERT_TRUE(terminal->send("abc" + std::string(keys::kLeft)));
    ASSERT_TRUE(terminal->wait_until([&] { return cursor_at(*terminal, kFieldRow, 15); })) << describe(*terminal);
    if (c.signal) {
      terminal->send_signal(SIGINT);
    } else {
      ASSERT_TRUE(terminal->send(keys::kCtrlC));
    }
    ASSERT_TRUE(terminal->wait_for_text("Hit any key to return to system")) << describe(*terminal);
    // "*Break*" after the end of the text, whatever the cursor position was.
    EXPECT_EQ(row_start(*terminal, kFieldRow), kFilePrompt + "abc*Break*");
    EXPECT_EQ(row_start(*terminal, 14), "Hit any key to return to system");
    EXPECT_EQ(answer_closing_prompt(*terminal), exited_with(0));
    EXPECT_EQ(home.request_bytes(), std::nullopt);
  }
}

}  // namespace
}  // namespace e2e
