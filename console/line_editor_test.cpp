#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

using Keys = std::vector<host::KeyEvent>;

Keys typed(std::string_view text) {
  Keys keys;
  for (char c : text) keys.push_back({static_cast<std::uint8_t>(c), 0});
  return keys;
}
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys operator+(Keys a, host::KeyEvent key) {
  a.push_back(key);
  return a;
}
Keys operator+(host::KeyEvent key, const Keys& b) { return Keys{key} + b; }
Keys operator+(host::KeyEvent a, host::KeyEvent b) { return Keys{a, b}; }

constexpr host::KeyEvent ext(std::uint8_t scan) { return {0, scan}; }
constexpr host::KeyEvent ctrl(char letter) { return {static_cast<std::uint8_t>(letter - 'A' + 1), 0}; }
constexpr host::KeyEvent kHome = ext(71), kEnd = ext(79), kLeft = ext(75), kRight = ext(77), kIns = ext(82),
                         kDel = ext(83), kCtrlLeft = ext(115), kCtrlRight = ext(116), kCtrlEnd = ext(117);
constexpr host::KeyEvent kBackspace{8, 14}, kTab{9, 15}, kEsc{27, 1};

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
  for (host::KeyEvent key : keys) {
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
      {"Ctrl+K Ctrl+N Ctrl+] Ctrl+\\", typed("abc") + ctrl('K') + ctrl('N') + host::KeyEvent{29, 0} +
                                           host::KeyEvent{29, 0} + host::KeyEvent{28, 0},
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
      {"Up Down PgUp PgDn beep", typed("a") + ext(72) + ext(80) + ext(73) + ext(81), {"a", 1, false, 4}},
      {"Ctrl+Home Ctrl+PgUp Ctrl+PgDn Ctrl+PrtSc", Keys{ext(119), ext(132), ext(118), ext(114)}, {"", 0, false, 4}},
      {"Shift+Tab Ctrl+2", Keys{ext(15), ext(3)}, {"", 0, false, 2}},
      {"Ctrl+G Ctrl+L Ctrl+^ Ctrl+_", typed("\x07\x0c\x1e\x1f"), {"", 0, false, 4}},
      {"Alt+Q Alt+M Alt+1 Alt+= beep", Keys{ext(16), ext(50), ext(120), ext(131)}, {"", 0, false, 4}},
      {"Shift, Ctrl, Alt with F keys beep", Keys{ext(84), ext(103), ext(113), ext(135), ext(140)}, {"", 0, false, 5}},
      {"F1 to F12 do nothing, silently", Keys{ext(59), ext(68), ext(133), ext(134)}, {"", 0, false, 0}},
      {"beeping keep insert mode", kIns + ext(72), {"", 0, true, 1}},
      {"Ctrl+J: nothing, insert off", kIns + host::KeyEvent{10, 0}, {"", 0, false, 0}},
      {"Ctrl+T: nothing", kIns + ctrl('T'), {"", 0, true, 0}},
      {"other extended keys dropped", Keys{ext(28), ext(141), ext(152), ext(26)}, {"", 0, false, 0}},
      {"253, 224 and 240 dropped", typed("\xfd\xe0\xf0"), {"", 0, false, 0}},
  });
  EXPECT_EQ(edit_action({3, 46}), EditAction::Break);
  EXPECT_EQ(edit_action({0, 0}), EditAction::Break);
  EXPECT_EQ(edit_action({13, 28}), EditAction::Enter);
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
