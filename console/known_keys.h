// The key events that reach a program: poll_key reports them, and in
// read_line each one edits the line or beeps. The decoder makes more
// extended keys (Ctrl+Up, Alt+Enter and the like), and three character codes
// stand for no key; both kinds are dropped without a sound.
#pragma once

#include <array>
#include <cstdint>

#include "terminal/pc_keys.h"

namespace console {

namespace known_keys {

struct ScanRange {
  std::uint8_t first;
  std::uint8_t last;
};

namespace scan = terminal::scan;
using scan::function_key;
using scan::of_character;
using scan::With;

inline constexpr std::array<ScanRange, 7> kBlocks = {{
    {function_key(1), function_key(10)},                          // F1 to F10
    {function_key(1, With::Shift), function_key(10, With::Alt)},  // F1 to F10 with Shift, Ctrl or Alt
    {function_key(11), function_key(12, With::Alt)},              // F11 and F12, plain and with them
    {of_character('q'), of_character('p')},                       // Alt with a letter, row by row
    {of_character('a'), of_character('l')},
    {of_character('z'), of_character('m')},
    {scan::kAlt1, scan::kAltEquals},  // Alt with a digit, minus or equals
}};

inline constexpr std::array<std::uint8_t, 19> kSingleKeys = {
    // The gray keys.
    scan::kHome, scan::kEnd, scan::kPageUp, scan::kPageDown, scan::kInsert, scan::kDelete,
    scan::kUp, scan::kDown, scan::kLeft, scan::kRight,
    // Ctrl with Left, Right, Home, End, PgUp, PgDn and PrtSc.
    scan::kCtrlLeft, scan::kCtrlRight, scan::kCtrlHome, scan::kCtrlEnd, scan::kCtrlPageUp, scan::kCtrlPageDown,
    scan::kCtrlPrintScreen,
    // Shift+Tab and Ctrl+2.
    scan::kShiftTab, scan::kCtrl2,
};

}  // namespace known_keys

// Whether the extended key (character code 0) with this scan code reaches a
// program. Scan code 0, Ctrl+Break, is none of them.
constexpr bool is_known_extended_key(std::uint8_t scan) {
  for (known_keys::ScanRange range : known_keys::kBlocks) {
    if (scan >= range.first && scan <= range.last) return true;
  }
  for (std::uint8_t key : known_keys::kSingleKeys) {
    if (scan == key) return true;
  }
  return false;
}

// Character codes that stand for no key: 253, and 224 and 240, which an
// enhanced keyboard uses as markers of its extended keys.
constexpr bool is_dropped_character(std::uint8_t code) { return code == 253 || code == 224 || code == 240; }

// The codes of the control keys, 0 to 31, and 127 (Ctrl+Backspace).
constexpr bool is_control_code(std::uint8_t code) { return code < 32 || code == 127; }

// A character typed as its picture whose code is a control key's (the note
// ♪ for 13, the heart ♥ for 3) or that has no code at all (€): it is not
// that key, and poll_key has no text for it.
constexpr bool is_glyph_without_key_text(terminal::KeyEvent key) { return key.glyph && is_control_code(key.character); }

}  // namespace console
