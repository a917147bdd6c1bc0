#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "console/key_buffer.h"
#include "console/screen.h"
#include "console/test_support.h"
#include "terminal/pc_keys.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using testing::row_text;
using testing::run_logic;

namespace scan = terminal::scan;
using terminal::extended;
using scan::function_key;
using scan::With;
constexpr terminal::KeyEvent kHome = extended(scan::kHome), kUp = extended(scan::kUp), kF1 = extended(function_key(1)),
                         kIns = extended(scan::kInsert), kLeft = extended(scan::kLeft);
constexpr terminal::KeyEvent kEnter{13, 28}, kBackspace{8, 14}, kEsc{27, 1}, kCtrlC{3, 46};

// A host that keeps every frame's cursor, to see it while keys are awaited.
class CursorRecordingHost : public host::FakeHost {
 public:
  using FakeHost::FakeHost;
  void draw(const terminal::Frame& drawn) override {
    FakeHost::draw(drawn);
    cursors.push_back({drawn.cursor_visible, drawn.cursor_shape, drawn.cursor_row, drawn.cursor_column});
  }
  struct Cursor {
    bool visible;
    terminal::CursorShape shape;
    int row;
    int column;
  };
  std::vector<Cursor> cursors;
};

struct KeyboardTest : ::testing::Test {
  explicit KeyboardTest(bool input_terminal = true, bool output_terminal = true)
      : host(input_terminal, output_terminal), console(host, testing::kTestIdentity, {}, {}) {}

  void type(std::initializer_list<terminal::KeyEvent> keys) {
    for (terminal::KeyEvent key : keys) host.type_key(key);
  }
  std::string row(int r) const { return row_text(console.screen, r); }
  std::chrono::nanoseconds waited() const {
    return std::accumulate(host.waits.begin(), host.waits.end(), std::chrono::nanoseconds{});
  }

  host::FakeHost host;
  Console console;
};

// ---- read_line: keys and key groups

TEST_F(KeyboardTest, ReturnsTheEditedLineOnEnter) {
  host.type_text("abc");
  type({kHome, kIns});
  host.type_text("X");
  type({kEnter});
  EXPECT_EQ(read_line(console, "? "), "Xabc");
}

TEST_F(KeyboardTest, EscErasesTheTextOnTheScreenToo) {
  locate(console, 5, 1);
  host.type_text("abc");
  type({kEsc, kEnter});
  EXPECT_EQ(read_line(console, "Name: "), "");
  EXPECT_EQ(row(5), "Name:" + std::string(75, ' '));
}

TEST_F(KeyboardTest, BeepsForUpButNotForF1) {
  type({kUp, kF1, kEnter});
  EXPECT_EQ(read_line(console, "? "), "");
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(KeyboardTest, AGroupOfWaitingKeysIsRefusedWhole) {
  host.type_text(std::string(250, 'x'));
  // Six characters arrive together later: 256 would be too long.
  host.type_text("abcdef", 1s);
  type({kEnter});
  EXPECT_EQ(read_line(console, "? "), std::string(250, 'x'));
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(KeyboardTest, KeysTypedOneByOneAreStoredUntilTheLineIsFull) {
  host.type_text(std::string(250, 'x'));
  // Each a second after the one before: groups of one.
  auto at = 1s;
  for (char c : std::string("abcdef")) host.type_text(std::string(1, c), at += 1s);
  type({kEnter});
  EXPECT_EQ(read_line(console, "? "), std::string(250, 'x') + "abcde");
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(KeyboardTest, AGroupHoldsAtMostSixteenCharacters) {
  host.type_text(std::string(240, 'x'));
  // Seventeen waiting: a group of 16 (256, refused), then one of 1 (241).
  host.type_text(std::string(17, 'y'), 1s);
  type({kEnter});
  EXPECT_EQ(read_line(console, "? "), std::string(240, 'x') + "y");
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(KeyboardTest, ShowsTheCursorOnlyWhileAKeyIsAwaited) {
  CursorRecordingHost recording;
  Console c(recording, testing::kTestIdentity, {}, {});
  locate(c, 3, 10);
  recording.type_text("a", 1s);
  recording.type_key(kIns, 2s);
  recording.type_key(kEnter, 3s);
  EXPECT_EQ(read_line(c, "> "), "a");
  // One frame with the cursor shown per key awaited; any other frame (taken
  // while looking for further waiting keys) has it hidden.
  std::vector<CursorRecordingHost::Cursor> shown;
  for (const auto& cursor : recording.cursors) {
    if (cursor.visible) shown.push_back(cursor);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].shape, terminal::CursorShape::Underline);
  EXPECT_EQ(shown[0].column, 12);
  EXPECT_EQ(shown[1].shape, terminal::CursorShape::Underline);
  EXPECT_EQ(shown[1].column, 13);
  EXPECT_EQ(shown[2].shape, terminal::CursorShape::HalfBlock);
  EXPECT_FALSE(c.screen.memory.cursor_visible);
}

// ---- read_line: the edit line on the screen

TEST_F(KeyboardTest, DrawsFromWhereThePromptEndedAndLeavesTheLineAfterEnter) {
  set_color(console, 15);
  locate(console, 13, 1);
  host.type_text("hello");
  type({kLeft, kLeft, kEnter});
  EXPECT_EQ(read_line(console, "Name: "), "hello");
  EXPECT_EQ(row(13).substr(0, 12), "Name: hello ");
  EXPECT_EQ(console.screen.attribute_at(13, 7), 15);
  EXPECT_EQ(console.screen.row, 14);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(KeyboardTest, WrapsAtColumn80AndBlanksWhatTheLineNoLongerCovers) {
  locate(console, 10, 75);
  host.type_text("abcdefghij");
  type({kBackspace, kBackspace, kBackspace, kBackspace, kBackspace, kBackspace, kBackspace, kEnter});
  // While ten bytes stood there: 4 on row 10 (columns 77 to 80), 6 on row 11.
  EXPECT_EQ(read_line(console, "> "), "abc");
  EXPECT_EQ(row(10).substr(74), "> abc ");
  EXPECT_EQ(row(11), std::string(80, ' '));
  EXPECT_EQ(console.screen.row, 11);  // Enter from column 80 of row 10
}

TEST_F(KeyboardTest, TextThatWrappedWasDrawnOnTheNextRow) {
  CursorRecordingHost recording;
  Console c(recording, testing::kTestIdentity, {}, {});
  locate(c, 10, 75);
  recording.type_text("abcdefghij");
  recording.type_key(kEnter, 1s);
  EXPECT_EQ(read_line(c, "> "), "abcdefghij");
  EXPECT_EQ(row_text(c.screen, 10).substr(76), "abcd");
  EXPECT_EQ(row_text(c.screen, 11).substr(0, 7), "efghij ");
  EXPECT_EQ(recording.cursors.back().row, 11);
  EXPECT_EQ(recording.cursors.back().column, 7);
}

TEST_F(KeyboardTest, ScrollsPastRow24AndTheLineStartMovesUp) {
  locate(console, 25, 1);
  put_text(console, "status");
  locate(console, 24, 70);
  host.type_text("123456789ABCDEFGHIJK");  // 9 on row 24, then 11 on the next
  type({kHome, kEnter});
  EXPECT_EQ(read_line(console, "P:"), "123456789ABCDEFGHIJK");
  EXPECT_EQ(row(23).substr(69), "P:123456789");
  EXPECT_EQ(row(24).substr(0, 12), "ABCDEFGHIJK ");
  EXPECT_EQ(row(25).substr(0, 6), "status");
  // Enter with the cursor position at the start, on row 23: the next output
  // starts on row 24, which still shows typed text.
  EXPECT_EQ(console.screen.row, 24);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(KeyboardTest, ATextEndingAtColumn80PassesOverARowAfterEnter) {
  locate(console, 5, 1);
  host.type_text(std::string(79, 'x'));
  type({kEnter});
  EXPECT_EQ(read_line(console, ">"), std::string(79, 'x'));
  EXPECT_EQ(row(5), ">" + std::string(79, 'x'));
  EXPECT_EQ(row(6), std::string(80, ' '));
  EXPECT_EQ(console.screen.row, 7);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(KeyboardTest, APromptEndingAtTheRightEdgeGetsASpaceOnTheNextRow) {
  locate(console, 10, 75);
  set_color(console, 15);
  type({kEnter});
  EXPECT_EQ(read_line(console, "123456"), "");
  EXPECT_EQ(row(10).substr(74), "123456");
  EXPECT_EQ(console.screen.character_at(11, 1), ' ');
  EXPECT_EQ(console.screen.attribute_at(11, 1), 15);  // drawn, in the current attribute
  EXPECT_EQ(console.screen.attribute_at(11, 2), 7);
  EXPECT_EQ(console.screen.row, 12);
}

TEST_F(KeyboardTest, APromptEndingAtTheRightEdgeOfRow24Scrolls) {
  locate(console, 24, 75);
  host.type_text("ab");
  type({kEnter});
  EXPECT_EQ(read_line(console, "123456"), "ab");
  // The text started on a new row 24; Enter scrolled once more.
  EXPECT_EQ(row(22).substr(74), "123456");
  EXPECT_EQ(row(23).substr(0, 3), "ab ");
  EXPECT_EQ(console.screen.row, 24);
  EXPECT_EQ(console.screen.column, 1);
}

// ---- read_line: endings

TEST(ReadLineEnding, CtrlCWritesBreakAtTheEndOfTheText) {
  host::FakeHost host;
  host.type_text("abc");
  host.type_key(kHome);
  host.type_key(kCtrlC);
  host.type_text("k", 1s);  // answers the closing prompt
  auto result = run_logic(host, [](Console& c) {
    locate(c, 13, 1);
    read_line(c, "Name: ");
  });
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Break);
  EXPECT_EQ(host.row_text(13).substr(0, 17), "Name: abc*Break* ");
  EXPECT_EQ(host.row_text(14).substr(0, 31), "Hit any key to return to system");
}

TEST(ReadLineEnding, CtrlBreakEndsItTooEvenWhenPressedBefore) {
  host::FakeHost host;
  host.send_break(100ms);
  host.type_text("k", 1s);
  auto result = run_logic(host, [](Console& c) {
    pause(c, 1);  // ended early by the break, whose key event stays
    locate(c, 2, 1);
    read_line(c, ">");
  });
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Break);
  EXPECT_EQ(host.row_text(2).substr(0, 8), ">*Break*");
}

TEST(ReadLineEnding, ExhaustedInputIsError62AtTheCallersPlace) {
  for (bool terminal : {true, false}) {
    host::FakeHost host(terminal, true);
    host.type_text("ab");
    host.end_input();
    int line = 0;
    auto result = run_logic(host, [&line](Console& c) {
      line = __LINE__ + 1;
      read_line(c, ">");
    });
    EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Error);
    EXPECT_EQ(result.ending.error_number, 62);
    EXPECT_EQ(result.ending.location.offset, line);
  }
}

// ---- read_line: redirected input and plain output

struct RedirectedInput : KeyboardTest {
  RedirectedInput() : KeyboardTest(false, true) {}
};

TEST_F(RedirectedInput, EachByteIsAKeyCrEndsLfIsIgnored) {
  // Ins, then LF: on a terminal Ctrl+J would switch insert mode off again.
  host.type_text("abc\x0b\x12\nX\r\nsecond\x08\x08\x08ret\r\n");
  EXPECT_EQ(read_line(console, "1: "), "Xabc");
  EXPECT_EQ(read_line(console, "2: "), "secret");
}

TEST_F(KeyboardTest, CtrlJSwitchesInsertModeOffOnATerminal) {
  host.type_text("abc\x0b\x12\nX\r");
  EXPECT_EQ(read_line(console, "1: "), "Xbc");
}

struct PlainOutput : KeyboardTest {
  PlainOutput() : KeyboardTest(true, false) {}
};

TEST_F(PlainOutput, WritesThePromptAndTheLineButNotEachKeystroke) {
  host.type_text("abd");
  type({kBackspace, {'c', 0}, kUp, kEnter});
  EXPECT_EQ(read_line(console, "Name: "), "abc");
  EXPECT_EQ(host.plain_output, "Name: abc\r\n");
  EXPECT_EQ(host.frames_drawn, 0);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(row(1).substr(0, 10), "Name: abc ");  // the model is kept all the same
}

// ---- a line given, not typed

TEST(FitsLineAsTyped, WhatTheEditLineCouldHoldAsTyped) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"Anna de Vries", true},
      {"Ren\x82 \xb0\xdb", true},           // CP437 letters and blocks
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},        // longer than the edit line
      {"a\x1b[2Jb", false},                  // a control code the editor acts on
      {"a\x01b", false},                     // stored when typed, but a control code
      {"a\x7f", false},
      {std::string("a\0b", 3), false},
      {"\xfd", false},                       // dropped by the editor
      {"\xe0", false},                       // an enhanced keyboard's marker
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(fits_line_as_typed(text), fits) << ::testing::PrintToString(text);
}

TEST_F(KeyboardTest, AGivenLineStandsAsIfTypedAndEnteredWithoutAKey) {
  locate(console, 10, 70);
  set_color(console, 15);
  show_given_line(console, "Name: ", "Anna Vries");  // wraps at column 80
  EXPECT_EQ(row(10).substr(69), "Name: Anna ");
  EXPECT_EQ(row(11).substr(0, 6), "Vries ");
  EXPECT_EQ(console.screen.attribute_at(11, 1), 15);
  EXPECT_EQ(console.screen.row, 12);
  EXPECT_EQ(console.screen.column, 1);
  EXPECT_TRUE(host.waits.empty());
}

TEST_F(PlainOutput, AGivenLineIsWrittenAsATypedOne) {
  show_given_line(console, "Name: ", "Anna");
  EXPECT_EQ(host.plain_output, "Name: Anna\r\n");
}

TEST(GivenLine, ATextThatCouldNotBeTypedIsError5) {
  host::FakeHost host;
  auto result = run_logic(host, [](Console& c) { show_given_line(c, ">", "a\x1b"); });
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Error);
  EXPECT_EQ(result.ending.error_number, 5);
  EXPECT_EQ(host.row_text(1).substr(0, 2), "  ");  // nothing shown
}

// ---- poll_key

TEST_F(KeyboardTest, PollKeyTexts) {
  struct Case {
    terminal::KeyEvent key;
    std::string text;
  };
  const std::vector<Case> cases = {
      {kEnter, "\r"},
      {kCtrlC, "\x03"},  // and the program goes on
      {{'a', 30}, "a"},
      {kF1, std::string("\0\x3b", 2)},
      {kUp, std::string("\0\x48", 2)},
      {extended(function_key(12)), std::string("\0\x86", 2)},
      {extended(function_key(12, With::Alt)), std::string("\0\x8c", 2)},
      {extended(scan::of_character('q')), std::string("\0\x10", 2)},  // Alt+Q
      {extended(scan::kAltEquals), std::string("\0\x83", 2)},
      {extended(scan::kCtrlPrintScreen), std::string("\0\x72", 2)},
      {extended(scan::kCtrlHome), std::string("\0\x77", 2)},
      {extended(scan::kShiftTab), std::string("\0\x0f", 2)},
      {extended(scan::kCtrl2), std::string("\0\x03", 2)},
      {extended(scan::kEnter), ""},  // Alt+Enter
      {extended(scan::kCtrlUp), ""},
      {extended(scan::kAltUp), ""},
      {{253, 0}, ""},
      {{224, 0}, ""},
      {{240, 0}, ""},
      // Pictures typed in UTF-8: a control code's is no key (the note is not
      // Enter), a letter's is the letter.
      {{13, 0, true}, ""},
      {{3, 0, true}, ""},
      {terminal::kCharacterWithoutCode, ""},
      {{130, 0, true}, "\x82"},
  };
  for (const Case& c : cases) {
    host.type_key(c.key);
    EXPECT_EQ(poll_key(console), c.text) << int(c.key.character) << "/" << int(c.key.scan);
  }
}

TEST_F(KeyboardTest, PollKeyNeverWaits) {
  host.type_text("a", 1s);
  terminal::TimePoint before = host.now();
  EXPECT_EQ(poll_key(console), "");
  EXPECT_EQ(host.now(), before);
}

TEST_F(KeyboardTest, PollKeyDropsCtrlBreakAndLooksOnceMore) {
  host.send_break();
  EXPECT_EQ(poll_key(console), "");
  // A key that came after the break is waiting behind its event.
  console.keyboard.waiting = {terminal::kCtrlBreak, {'z', 44}};
  EXPECT_EQ(poll_key(console), "z");
}

TEST(PollKeyEnding, EndOfRedirectedInputEndsTheProgramNormally) {
  host::FakeHost host(false, true);
  host.type_text("a");
  host.end_input();
  std::vector<std::string> polled;
  auto result = run_logic(host, [&polled](Console& c) {
    for (;;) polled.push_back(poll_key(c));
  });
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Normal);
  EXPECT_EQ(polled, std::vector<std::string>{"a"});
}

// ---- pause

TEST(PauseTicks, EighteenPerSecondAndTheFifths) {
  struct Case {
    std::int32_t seconds;
    std::optional<std::uint32_t> ticks;
  };
  for (Case c : std::vector<Case>{{1, 18},
                                  {2, 36},
                                  {3, 55},
                                  {4, 73},
                                  {5, 91},
                                  {8, 146},
                                  {10, 182},
                                  {131071, 18 * 131071u + 26214 + 0},
                                  {131069, 18 * 131069u + 26213 + 1},
                                  {0, std::nullopt},
                                  {-1, std::nullopt},
                                  {131072, std::nullopt},
                                  {INT32_MAX, std::nullopt}}) {
    EXPECT_EQ(pause_ticks(c.seconds), c.ticks) << c.seconds;
  }
  EXPECT_EQ(tick_time(18), 988657220ns);  // 18 x 65536 / 1193182 s, rounded down
  EXPECT_EQ(tick_time(2385492), std::chrono::nanoseconds(131024105050193LL));
}

TEST_F(KeyboardTest, PauseOfOneSecondLasts18Ticks) {
  pause(console, 1);
  EXPECT_EQ(waited(), tick_time(18));
}

TEST_F(KeyboardTest, AKeyDuringThePauseEndsItAndStaysForTheNextRead) {
  host.type_text("q", 300ms);
  pause(console, 1);
  EXPECT_EQ(waited(), 300ms);
  EXPECT_EQ(poll_key(console), "q");
}

TEST_F(KeyboardTest, KeysAlreadyWaitingDoNotEndThePause) {
  host.type_text("ab");
  pause(console, 1);
  EXPECT_EQ(waited(), tick_time(18));
  EXPECT_EQ(poll_key(console), "a");
  EXPECT_EQ(poll_key(console), "b");
}

TEST_F(KeyboardTest, PauseWithoutALimitWaitsForAKeyHoweverLong) {
  for (std::int32_t seconds : {0, -5, 131072}) {
    host.type_text("k", 240h);
    terminal::TimePoint before = host.now();
    pause(console, seconds);
    EXPECT_EQ(host.now() - before, 240h) << seconds;
    EXPECT_EQ(poll_key(console), "k");
  }
}

TEST_F(KeyboardTest, CtrlBreakEndsThePauseAndItsKeyEventStays) {
  host.send_break(200ms);
  pause(console, 1);
  EXPECT_EQ(waited(), 200ms);
  ASSERT_EQ(console.keyboard.waiting.size(), 1u);
  EXPECT_EQ(console.keyboard.waiting.front(), (terminal::KeyEvent{0, 0}));
}

TEST_F(KeyboardTest, AHangUpEndsThePauseAtOnce) {
  host.end_input(100ms);
  pause(console, 0);
  EXPECT_EQ(waited(), 100ms);
  EXPECT_TRUE(console.keyboard.exhausted);
  pause(console, 5);
  EXPECT_EQ(waited(), 100ms);
}

}  // namespace
}  // namespace console
