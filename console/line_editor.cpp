// The key table of the line editor and the edits it makes.
#include "console/line_editor.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "console/known_keys.h"

namespace console {

namespace {

using Actions = std::array<EditAction, 256>;

struct CodeAction {
  std::uint8_t code;
  EditAction action;
};

// By character code, for keys that give a character.
constexpr Actions make_character_actions() {
  Actions actions{};
  actions.fill(EditAction::Drop);
  for (int code = 32; code < 256; ++code) {
    if (!is_dropped_character(static_cast<std::uint8_t>(code))) actions[code] = EditAction::Store;
  }
  for (int code : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 127}) actions[code] = EditAction::Store;
  constexpr std::array<CodeAction, 20> kControls = {{
      {13, EditAction::Enter},      {8, EditAction::Backspace},   {27, EditAction::EraseLine},
      {21, EditAction::EraseLine},  {5, EditAction::EraseToEnd},  {11, EditAction::Home},
      {14, EditAction::End},        {29, EditAction::Left},       {28, EditAction::Right},
      {2, EditAction::WordLeft},    {6, EditAction::WordRight},   {9, EditAction::Tab},
      {18, EditAction::ToggleInsert}, {3, EditAction::Break},     {10, EditAction::NothingInsertOff},
      {20, EditAction::Nothing},    {7, EditAction::Beep},        {12, EditAction::Beep},
      {30, EditAction::Beep},       {31, EditAction::Beep},
  }};
  for (const CodeAction& row : kControls) actions[row.code] = row.action;
  return actions;
}

// By scan code, for extended keys (character code 0): a known key that
// does not edit beeps (Up, Down, PgUp, PgDn, Ctrl+Home, Alt with a letter,
// Shift with F1 and the like), F1 to F12 do nothing; the others are dropped.
constexpr Actions make_extended_actions() {
  namespace scan = terminal::scan;
  Actions actions{};
  for (int code = 0; code < 256; ++code) {
    actions[code] = is_known_extended_key(static_cast<std::uint8_t>(code)) ? EditAction::Beep : EditAction::Drop;
  }
  for (int number = 1; number <= 12; ++number) actions[scan::function_key(number)] = EditAction::Nothing;
  constexpr std::array<CodeAction, 10> kEditingKeys = {{
      {terminal::kCtrlBreak.scan, EditAction::Break},
      {scan::kDelete, EditAction::Delete},
      {scan::kCtrlEnd, EditAction::EraseToEnd},
      {scan::kHome, EditAction::Home},
      {scan::kEnd, EditAction::End},
      {scan::kLeft, EditAction::Left},
      {scan::kRight, EditAction::Right},
      {scan::kCtrlLeft, EditAction::WordLeft},
      {scan::kCtrlRight, EditAction::WordRight},
      {scan::kInsert, EditAction::ToggleInsert},
  }};
  for (const CodeAction& row : kEditingKeys) actions[row.code] = row.action;
  return actions;
}

constexpr Actions kCharacterActions = make_character_actions();
constexpr Actions kExtendedActions = make_extended_actions();

bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Backwards over separators, then over word characters: the first byte of
// the word in front of the cursor position.
std::size_t word_start_before(const std::string& text, std::size_t position) {
  while (position > 0 && !is_word_character(text[position - 1])) --position;
  while (position > 0 && is_word_character(text[position - 1])) --position;
  return position;
}

// Forwards over word characters, then over separators: the first word
// character after them.
std::size_t next_word_start(const std::string& text, std::size_t position) {
  while (position < text.size() && is_word_character(text[position])) ++position;
  while (position < text.size() && !is_word_character(text[position])) ++position;
  return position;
}

constexpr EditResult kUnchanged{};

EditResult backspace(EditLine& line) {
  if (line.text.empty()) return kUnchanged;
  // At position 0 the byte at the cursor position goes instead.
  if (line.cursor > 0) --line.cursor;
  line.text.erase(line.cursor, 1);
  return EditResult{line.cursor, false};
}

EditResult delete_at_cursor(EditLine& line) {
  if (line.cursor == line.text.size()) return kUnchanged;
  line.text.erase(line.cursor, 1);
  return EditResult{line.cursor, false};
}

EditResult erase_line(EditLine& line) {
  line.text.clear();
  line.cursor = 0;
  return EditResult{0, false};
}

EditResult erase_to_end(EditLine& line) {
  line.text.resize(line.cursor);
  return EditResult{line.cursor, false};
}

EditResult move_to(EditLine& line, std::size_t position) {
  line.cursor = position;
  return kUnchanged;
}

EditResult right(EditLine& line) {
  if (line.cursor == line.text.size()) return store_characters(line, " ");
  return move_to(line, line.cursor + 1);
}

// Spaces to the next multiple of 8 in edit-line positions.
EditResult tab(EditLine& line) { return store_characters(line, std::string(8 - line.cursor % 8, ' ')); }

enum class InsertAfter { Unchanged, Off, Toggled };

using Edit = EditResult (*)(EditLine&);

struct EditRow {
  EditAction action;
  Edit edit;
  InsertAfter insert_after;
};

constexpr std::array<EditRow, 18> kEdits = {{
    {EditAction::Enter, [](EditLine&) { return kUnchanged; }, InsertAfter::Off},
    {EditAction::Backspace, backspace, InsertAfter::Unchanged},
    {EditAction::Delete, delete_at_cursor, InsertAfter::Unchanged},
    {EditAction::EraseLine, erase_line, InsertAfter::Off},
    {EditAction::EraseToEnd, erase_to_end, InsertAfter::Off},
    {EditAction::Home, [](EditLine& line) { return move_to(line, 0); }, InsertAfter::Off},
    {EditAction::End, [](EditLine& line) { return move_to(line, line.text.size()); }, InsertAfter::Off},
    {EditAction::Left, [](EditLine& line) { return move_to(line, line.cursor > 0 ? line.cursor - 1 : 0); },
     InsertAfter::Off},
    {EditAction::Right, right, InsertAfter::Off},
    {EditAction::WordLeft, [](EditLine& line) { return move_to(line, word_start_before(line.text, line.cursor)); },
     InsertAfter::Off},
    {EditAction::WordRight, [](EditLine& line) { return move_to(line, next_word_start(line.text, line.cursor)); },
     InsertAfter::Off},
    {EditAction::Tab, tab, InsertAfter::Unchanged},
    {EditAction::ToggleInsert, [](EditLine&) { return kUnchanged; }, InsertAfter::Toggled},
    {EditAction::Break, [](EditLine&) { return kUnchanged; }, InsertAfter::Unchanged},
    {EditAction::NothingInsertOff, [](EditLine&) { return kUnchanged; }, InsertAfter::Off},
    {EditAction::Nothing, [](EditLine&) { return kUnchanged; }, InsertAfter::Unchanged},
    {EditAction::Beep, [](EditLine&) { return EditResult{std::nullopt, true}; }, InsertAfter::Unchanged},
    {EditAction::Drop, [](EditLine&) { return kUnchanged; }, InsertAfter::Unchanged},
}};

}  // namespace

EditAction edit_action(terminal::KeyEvent key) {
  if (key.glyph) {
    // A character typed as its picture is stored as its code is, and never
    // acts as the key of that code: ♪ is refused, not Enter; so is a
    // character without a code.
    EditAction action = key.character != 0 ? kCharacterActions[key.character] : EditAction::Beep;
    return action == EditAction::Store || action == EditAction::Drop ? action : EditAction::Beep;
  }
  return key.character != 0 ? kCharacterActions[key.character] : kExtendedActions[key.scan];
}

EditResult store_characters(EditLine& line, std::string_view characters) {
  std::size_t length = line.text.size();
  std::size_t new_length = line.insert ? length + characters.size() : std::max(length, line.cursor + characters.size());
  if (new_length > kLongestEditLine) return EditResult{std::nullopt, true};
  if (line.insert) {
    line.text.insert(line.cursor, characters);
  } else {
    line.text.replace(line.cursor, std::min(characters.size(), length - line.cursor), characters);
  }
  std::size_t changed_from = line.cursor;
  line.cursor += characters.size();
  return EditResult{changed_from, false};
}

EditResult apply_edit(EditLine& line, EditAction action) {
  for (const EditRow& row : kEdits) {
    if (row.action != action) continue;
    // Right stores its space in the mode it found; only then does insert
    // mode go off (the same either way at the end of the line).
    EditResult result = row.edit(line);
    if (row.insert_after == InsertAfter::Off) line.insert = false;
    if (row.insert_after == InsertAfter::Toggled) line.insert = !line.insert;
    return result;
  }
  return kUnchanged;  // Store is not an edit of its own
}

}  // namespace console
