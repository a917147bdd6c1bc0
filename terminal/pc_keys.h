// The PC keyboard's scan codes by the name of their key, as a PC program
// reads them: beside the character code of a key that types one, and alone
// (character code 0) for an extended key. The US layout.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "terminal/key_event.h"

namespace terminal {

constexpr KeyEvent extended(std::uint8_t scan) { return KeyEvent{0, scan}; }
constexpr KeyEvent kCtrlBreak{0, 0};
// A character typed that code page 437 has no code for (€, ő).
constexpr KeyEvent kCharacterWithoutCode{0, 0, true};

namespace scan {

// Keys that type a character. Alt with one of them is an extended key with
// the key's own scan code, except on the digit row (below).
inline constexpr std::uint8_t kEscape = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kSpace = 57;

// The character keys row by row: each row's keys have consecutive codes.
struct KeyRow {
  std::string_view characters;
  std::string_view shifted;
  std::uint8_t first;
};
inline constexpr std::array<KeyRow, 4> kKeyRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
}};

// The scan code of the key that types the ASCII character `c`, or 0.
constexpr std::uint8_t of_character(char c) {
  if (c == ' ') return kSpace;
  for (const KeyRow& row : kKeyRows) {
    for (std::string_view characters : {row.characters, row.shifted}) {
      std::size_t at = characters.find(c);
      if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
    }
  }
  return 0;
}

// Extended keys of their own.
inline constexpr std::uint8_t kCtrl2 = 3;  // also Ctrl+Space and Ctrl+@
inline constexpr std::uint8_t kShiftTab = kTab;
inline constexpr std::uint8_t kCtrlTab = 148;
inline constexpr std::uint8_t kAltTab = 165;
inline constexpr std::uint8_t kCtrlPrintScreen = 114;

// Alt with the digit row, 1 to 0, minus and equals.
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kAltEquals = 131;
constexpr std::uint8_t alt_of_digit_row(std::uint8_t key) {
  return static_cast<std::uint8_t>(key - of_character('1') + kAlt1);
}

// The gray keys (and their keypad twins), with Ctrl and with Alt; with Shift
// they are the plain keys.
inline constexpr std::uint8_t kHome = 71, kCtrlHome = 119, kAltHome = 151;
inline constexpr std::uint8_t kUp = 72, kCtrlUp = 141, kAltUp = 152;
inline constexpr std::uint8_t kPageUp = 73, kCtrlPageUp = 132, kAltPageUp = 153;
inline constexpr std::uint8_t kLeft = 75, kCtrlLeft = 115, kAltLeft = 155;
inline constexpr std::uint8_t kRight = 77, kCtrlRight = 116, kAltRight = 157;
inline constexpr std::uint8_t kEnd = 79, kCtrlEnd = 117, kAltEnd = 159;
inline constexpr std::uint8_t kDown = 80, kCtrlDown = 145, kAltDown = 160;
inline constexpr std::uint8_t kPageDown = 81, kCtrlPageDown = 118, kAltPageDown = 161;
inline constexpr std::uint8_t kInsert = 82, kCtrlInsert = 146, kAltInsert = 162;
inline constexpr std::uint8_t kDelete = 83, kCtrlDelete = 147, kAltDelete = 163;

// F1 to F12, plain and with Shift, Ctrl or Alt. F1 to F10 run in blocks of
// ten; F11 and F12 came later and sit apart, two by two.
enum class With { Nothing, Shift, Ctrl, Alt };
constexpr std::uint8_t function_key(int number, With with = With::Nothing) {
  constexpr std::array<int, 4> kF1 = {59, 84, 94, 104};
  constexpr int kF11 = 133;
  auto block = static_cast<int>(with);
  if (number >= 11) return static_cast<std::uint8_t>(kF11 + 2 * block + (number - 11));
  return static_cast<std::uint8_t>(kF1[block] + number - 1);
}

}  // namespace scan
}  // namespace terminal
