// The edit line of read_line: its bytes, cursor position and insert mode,
// what each key event means to it, and the edits themselves. No screen here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/key_event.h"

namespace console {

constexpr std::size_t kLongestEditLine = 255;
constexpr std::size_t kLargestKeyGroup = 16;

enum class EditAction {
  Store,             // a typed character, gathered into the key group
  Enter,             // ends the input
  Backspace,
  Delete,
  EraseLine,
  EraseToEnd,
  Home,
  End,
  Left,
  Right,
  WordLeft,
  WordRight,
  Tab,
  ToggleInsert,
  Break,             // Ctrl+C or Ctrl+Break: ends the program
  NothingInsertOff,  // Ctrl+J: nothing, but insert mode goes off
  Nothing,           // silently nothing
  Beep,              // a beep and nothing else
  Drop,              // dropped without a sound
};

EditAction edit_action(terminal::KeyEvent key);

struct EditLine {
  std::string text;         // 0 to 255 bytes, never byte 0
  std::size_t cursor = 0;   // 0 to text.size()
  bool insert = false;
};

// What an edit did, for the screen and the bell.
struct EditResult {
  std::optional<std::size_t> changed_from;  // the first position whose byte changed
  bool beep = false;
};

// Stores characters at the cursor position (inserted, or over the bytes
// there), the cursor moving past them; refused whole, with a beep, when the
// line would pass 255 bytes.
EditResult store_characters(EditLine& line, std::string_view characters);
// Every action but Store; Enter and Break only set the insert mode.
EditResult apply_edit(EditLine& line, EditAction action);

}  // namespace console
