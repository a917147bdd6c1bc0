// The text screen's own rules: drawing, control codes, line ends, scrolling.
#include "console/text_screen.h"

#include <algorithm>

namespace console {

namespace {

void set_cell(TextScreen& screen, int row, int column, std::uint8_t character) {
  int index = terminal::Frame::index(row, column);
  screen.memory.cells[index] = character;
  screen.memory.cells[index + 1] = screen.attribute;
}

// Code 9: blanks up to the next tab stop (9, 17, ..., 81), at least one;
// returns how many.
int tab(TextScreen& screen) {
  int blanks = 0;
  do {
    draw_byte(screen, ' ');
    ++blanks;
  } while ((screen.column - 1) % 8 != 0);
  return blanks;
}

// Codes 28 and 31 move down a row only above the print window's last row:
// they never scroll, and row 25 lies outside the window.
bool above_window_bottom(const TextScreen& screen) { return screen.row < kWindowBottom; }

void cursor_right(TextScreen& screen) {
  if (screen.column < kScreenColumns) {
    ++screen.column;
  } else if (above_window_bottom(screen)) {
    screen.column = 1;
    ++screen.row;
  }
}

void cursor_left(TextScreen& screen) {
  if (screen.column > 1) {
    screen.column = std::min(screen.column - 1, kScreenColumns);
  } else if (screen.row >= 2 && screen.row <= kWindowBottom) {
    screen.column = kScreenColumns;
    --screen.row;
  }
}

// The action of a control code; a Glyph effect when the byte is not one and
// is to be drawn.
ByteEffect obey_control(TextScreen& screen, std::uint8_t byte) {
  using Kind = ByteEffect::Kind;
  switch (byte) {
    case 7: return {Kind::Bell};
    case 9: return {Kind::Tab, tab(screen)};
    case 10:
    case 13: new_line(screen); return {Kind::LineEnd};
    case 11: screen.row = 1; screen.column = 1; return {Kind::Moved};
    case 12:
      blank_rows(screen, 1, kWindowBottom);
      screen.row = 1;
      screen.column = 1;
      return {Kind::Moved};
    case 28: cursor_right(screen); return {Kind::Moved};
    case 29: cursor_left(screen); return {Kind::Moved};
    case 30:
      if (screen.row >= 2 && screen.row <= kWindowBottom) --screen.row;
      return {Kind::Moved};
    case 31:
      if (above_window_bottom(screen)) ++screen.row;
      return {Kind::Moved};
    default: return {Kind::Glyph};
  }
}

}  // namespace

void draw_byte(TextScreen& screen, std::uint8_t byte) {
  if (screen.column == kWrapPending) new_line(screen);
  set_cell(screen, screen.row, screen.column, byte);
  ++screen.column;
}

ByteEffect write_byte(TextScreen& screen, std::uint8_t byte, ControlCodes codes) {
  if (codes == ControlCodes::Obeyed) {
    ByteEffect effect = obey_control(screen, byte);
    if (effect.kind != ByteEffect::Kind::Glyph) return effect;
  }
  draw_byte(screen, byte);
  return {ByteEffect::Kind::Glyph};
}

int write_text(TextScreen& screen, std::string_view text, ControlCodes codes) {
  int bells = 0;
  for (char c : text) {
    if (write_byte(screen, static_cast<std::uint8_t>(c), codes).kind == ByteEffect::Kind::Bell) ++bells;
  }
  return bells;
}

void new_line(TextScreen& screen) {
  screen.column = 1;
  if (screen.row == kScreenRows) {
    screen.row = kWindowBottom;
    scroll_window(screen);
  } else if (screen.row == kWindowBottom) {
    scroll_window(screen);
  } else {
    ++screen.row;
  }
}

void scroll_window(TextScreen& screen) { terminal::scroll_print_window(screen.memory.cells, 1, screen.attribute); }

void blank_rows(TextScreen& screen, int first, int last) {
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) set_cell(screen, row, column, ' ');
  }
}

bool needs_new_row(const TextScreen& screen, std::size_t length) {
  // The cells from the cursor's column to column 80; none once a character
  // has gone into column 80 (the cursor then stands at kWrapPending).
  const int cells_left = kWrapPending - screen.column;
  return screen.column > 1 && length > static_cast<std::size_t>(cells_left);
}

}  // namespace console
