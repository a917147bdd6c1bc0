#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "terminal/pc_keys.h"

namespace console {
namespace {

using Keys = std::vector<terminal::KeyEvent>;

Keys typed(std::string_view text) {
  Keys keys;
  for (char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
  return keys;
}
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys operator+(Keys a, terminal::KeyEvent key) {
  a.push_back(key);
  return a;
}
Keys operator+(terminal::KeyEvent key, const Keys& b) { return Keys{key} + b; }
Keys operator+(terminal::KeyEvent a, terminal::KeyEvent b) { return Keys{a, b}; }

namespace scan = terminal::scan;
using terminal::extended;
using scan::function_key;
using scan::With;

// Extended keys by their scan codes.
Keys keys(std::initializer_list<std::uint8_t> scans) {
  Keys result;
  for (std::uint8_t code : scans) result.push_back(extended(code));
  return result;
}

constexpr terminal::KeyEvent ctrl(char letter) { return {static_cast<std::uint8_t>(letter - 'A' + 1), 0}; }
constexpr terminal::KeyEvent kHome = extended(scan::kHome), kEnd = extended(scan::kEnd), kLeft = extended(scan::kLeft),
                         kRight = extended(scan::kRight), kIns = extended(scan::kInsert), kDel = extended(scan::kDelete),
                         kCtrlLeft = extended(scan::kCtrlLeft), kCtrlRight = extended(scan::kCtrlRight),
                         kCtrlEnd = extended(scan::kCtrlEnd);
constexpr terminal::KeyEvent kBackspace{8, 14}, kTab{9, 15}, kEsc{27, 1};

struct Outcome {
  std::string text;
  std::size_t cursor;
  bool insert;
  int beeps;
};

// The keys one at a time (each typed character a key group of its own).
Outcome edit(const Keys& keys) {
  EditLine line;
  int beeps = 0;
  for (terminal::KeyEvent key : keys) {
    EditAction action = edit_action(key);
    EditResult result = action == EditAction::Store ? store_characters(line, std::string(1, char(key.character)))
                                                    : apply_edit(line, action);
    if (result.beep) ++beeps;
  }
  return {line.text, line.cursor, line.insert, beeps};
}

struct Case {
  const char* what;
  Keys keys;
  Outcome expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Outcome got = edit(c.keys);
    EXPECT_EQ(got.text, c.expected.text) << c.what;
    EXPECT_EQ(got.cursor, c.expected.cursor) << c.what;
    EXPECT_EQ(got.insert, c.expected.insert) << c.what;
    EXPECT_EQ(got.beeps, c.expected.beeps) << c.what;
  }
}

TEST(LineEditor, OverwriteAndInsert) {
  expect_cases({
      {"overwrite at Home", typed("abc") + kHome + typed("X"), {"Xbc", 1, false, 0}},
      {"insert at Home", typed("abc") + kHome + kIns + typed("X"), {"Xabc", 1, true, 0}},
      {"Home switches insert off", kIns + typed("abc") + kHome + typed("X"), {"Xbc", 1, false, 0}},
      {"overwrite runs past the end", typed("abc") + kLeft + typed("XYZ"), {"abXYZ", 5, false, 0}},
      {"Ctrl+R toggles like Ins", ctrl('R') + typed("ab") + kBackspace + ctrl('R'), {"a", 1, false, 0}},
      {"stored control codes and high bytes", typed("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x7f\xff"),
       {"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x7f\xff", 13, false, 0}},
  });
}

TEST(LineEditor, Deleting) {
  expect_cases({
      {"Backspace in front of the cursor", typed("abc") + kLeft + kBackspace, {"ac", 1, false, 0}},
      {"Backspace at position 0 deletes at the cursor", typed("abc") + kHome + kBackspace, {"bc", 0, false, 0}},
      {"Backspace on an empty line", Keys{kBackspace}, {"", 0, false, 0}},
      {"Backspace keeps insert mode", kIns + typed("ab") + kBackspace, {"a", 1, true, 0}},
      {"Del at the cursor", typed("abc") + kHome + kDel, {"bc", 0, false, 0}},
      {"Del at the end", typed("abc") + kDel, {"abc", 3, false, 0}},
      {"Esc erases all, insert off", kIns + typed("abc") + kEsc, {"", 0, false, 0}},
      {"Ctrl+U erases all", typed("abc") + ctrl('U'), {"", 0, false, 0}},
      {"Ctrl+End erases to the end", typed("abcd") + kHome + kRight + kCtrlEnd, {"a", 1, false, 0}},
      {"Ctrl+E erases to the end, insert off", typed("abcd") + kLeft + kLeft + kIns + ctrl('E'), {"ab", 2, false, 0}},
  });
}

TEST(LineEditor, Moving) {
  expect_cases({
      {"Right inside", typed("abc") + kHome + kRight, {"abc", 1, false, 0}},
      {"Right at the end stores a space", typed("ab") + kRight, {"ab ", 3, false, 0}},
      {"Right at the end in insert mode", kIns + typed("ab") + kRight, {"ab ", 3, false, 0}},
      {"Left at 0", typed("a") + kHome + kLeft, {"a", 0, false, 0}},
      {"Ctrl+K Ctrl+N Ctrl+] Ctrl+\\", typed("abc") + ctrl('K') + ctrl('N') + terminal::KeyEvent{29, 0} +
                                           terminal::KeyEvent{29, 0} + terminal::KeyEvent{28, 0},
       {"abc", 2, false, 0}},
      {"End", typed("abc") + kHome + kEnd, {"abc", 3, false, 0}},
      {"Ctrl+Left from the end", typed("one two") + kCtrlLeft, {"one two", 4, false, 0}},
      {"Ctrl+Left twice", typed("one two") + kCtrlLeft + kCtrlLeft, {"one two", 0, false, 0}},
      {"Ctrl+Right from 0", typed("one two") + kHome + kCtrlRight, {"one two", 4, false, 0}},
      {"Ctrl+Right twice", typed("one two") + kHome + kCtrlRight + kCtrlRight, {"one two", 7, false, 0}},
      {"Ctrl+B over separators", typed("a1, -b2") + ctrl('B') + ctrl('B'), {"a1, -b2", 0, false, 0}},
      {"Ctrl+F from inside a word", typed("ab,.cd") + kHome + kRight + ctrl('F'), {"ab,.cd", 4, false, 0}},
      {"Ctrl+Left inside a word goes to its start", typed("hello") + kLeft + kCtrlLeft, {"hello", 0, false, 0}},
      {"moves switch insert off", kIns + typed("ab") + kLeft, {"ab", 1, false, 0}},
  });
}

TEST(LineEditor, TabStoresSpacesToTheNextMultipleOfEight) {
  expect_cases({
      {"at 0", Keys{kTab}, {std::string(8, ' '), 8, false, 0}},
      {"at 3", typed("abc") + kTab, {"abc" + std::string(5, ' '), 8, false, 0}},
      {"at 8", typed("abcdefgh") + kTab, {"abcdefgh" + std::string(8, ' '), 16, false, 0}},
      {"over the bytes in overwrite mode", typed("abcdefghij") + kHome + kRight + kTab,
       {"a       ij", 8, false, 0}},
      {"keeps insert mode", kIns + typed("a") + kTab, {"a       ", 8, true, 0}},
  });
}

TEST(LineEditor, KeysThatOnlyBeepOrDoNothing) {
  expect_cases({
      {"Up Down PgUp PgDn beep", typed("a") + keys({scan::kUp, scan::kDown, scan::kPageUp, scan::kPageDown}),
       {"a", 1, false, 4}},
      {"Ctrl+Home Ctrl+PgUp Ctrl+PgDn Ctrl+PrtSc",
       keys({scan::kCtrlHome, scan::kCtrlPageUp, scan::kCtrlPageDown, scan::kCtrlPrintScreen}), {"", 0, false, 4}},
      {"Shift+Tab Ctrl+2", keys({scan::kShiftTab, scan::kCtrl2}), {"", 0, false, 2}},
      {"Ctrl+G Ctrl+L Ctrl+^ Ctrl+_", typed("\x07\x0c\x1e\x1f"), {"", 0, false, 4}},
      {"Alt+Q Alt+M Alt+1 Alt+= beep",
       keys({scan::of_character('q'), scan::of_character('m'), scan::kAlt1, scan::kAltEquals}), {"", 0, false, 4}},
      {"Shift, Ctrl, Alt with F keys beep",
       keys({function_key(1, With::Shift), function_key(10, With::Ctrl), function_key(10, With::Alt),
             function_key(11, With::Shift), function_key(12, With::Alt)}),
       {"", 0, false, 5}},
      {"F1 to F12 do nothing, silently", keys({function_key(1), function_key(10), function_key(11), function_key(12)}),
       {"", 0, false, 0}},
      {"beeping keep insert mode", kIns + extended(scan::kUp), {"", 0, true, 1}},
      {"Ctrl+J: nothing, insert off", kIns + terminal::KeyEvent{10, 0}, {"", 0, false, 0}},
      {"Ctrl+T: nothing", kIns + ctrl('T'), {"", 0, true, 0}},
      {"other extended keys dropped: Alt+Enter, Ctrl+Up, Alt+Up, Alt+[",
       keys({scan::kEnter, scan::kCtrlUp, scan::kAltUp, scan::of_character('[')}), {"", 0, false, 0}},
      {"253, 224 and 240 dropped", typed("\xfd\xe0\xf0"), {"", 0, false, 0}},
  });
  EXPECT_EQ(edit_action({3, 46}), EditAction::Break);
  EXPECT_EQ(edit_action(terminal::kCtrlBreak), EditAction::Break);
  EXPECT_EQ(edit_action({13, 28}), EditAction::Enter);
}

// Characters typed as their pictures (UTF-8) are stored as their codes are
// and never act as the keys of their codes.
TEST(LineEditor, AGlyphIsNeverTheKeyOfItsCode) {
  auto glyph = [](std::uint8_t code) { return terminal::KeyEvent{code, 0, true}; };
  Keys ab = typed("ab");
  expect_cases({
      {"the keys' pictures beep: heart, note, inverse bullet, circle, left arrow",
       ab + glyph(3) + glyph(13) + glyph(8) + glyph(9) + glyph(27), {"ab", 2, false, 5}},
      {"and the other editing codes' pictures", ab + kHome + kIns + glyph(21) + glyph(5) + glyph(11) + glyph(14) +
       glyph(29) + glyph(28) + glyph(2) + glyph(6) + glyph(18) + glyph(10) + glyph(20) + glyph(7),
       {"ab", 0, true, 12}},
      {"codes that are characters as keys are stored: smiley, Ctrl+Z's arrow, house",
       ab + glyph(1) + glyph(26) + glyph(127), {"ab\x01\x1a\x7f", 5, false, 0}},
      {"letters outside ASCII are stored", glyph(130) + glyph(0xC9), {"\x82\xc9", 2, false, 0}},
      {"what a key drops, its picture drops too", glyph(224) + glyph(253), {"", 0, false, 0}},
      {"a character without a code is refused", ab + terminal::kCharacterWithoutCode, {"ab", 2, false, 1}},
  });
}

TEST(LineEditor, TheLineStopsAt255Bytes) {
  Keys full = typed(std::string(255, 'x'));
  expect_cases({
      {"one more is refused", full + typed("y"), {std::string(255, 'x'), 255, false, 1}},
      {"in insert mode too", full + kHome + kIns + typed("y"), {std::string(255, 'x'), 0, true, 1}},
      {"overwriting inside still works", full + kHome + typed("y"), {"y" + std::string(254, 'x'), 1, false, 0}},
      {"Right at the end beeps", full + kRight, {std::string(255, 'x'), 255, false, 1}},
      {"a tab is refused whole", typed(std::string(250, 'x')) + kTab,
       {std::string(250, 'x'), 250, false, 1}},
  });
  // A group is refused whole: nothing of it is stored.
  EditLine line{std::string(250, 'x'), 250, false};
  EXPECT_TRUE(store_characters(line, "abcdef").beep);
  EXPECT_EQ(line.text.size(), 250u);
  EXPECT_FALSE(store_characters(line, "abcde").beep);
  EXPECT_EQ(line.text.size(), 255u);
}

}  // namespace
}  // namespace console
