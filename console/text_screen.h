// The 80 x 25 colour text screen as a record: the cells in display-memory
// layout, the cursor with its wrap-pending column 81, the current colours and
// the print window of rows 1 to 24. Free operations over it; none can fail.
#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/frame.h"
#include "terminal/print_window.h"

namespace console {

constexpr int kScreenRows = terminal::kRows;
constexpr int kScreenColumns = terminal::kColumns;
constexpr int kWindowBottom = terminal::kPrintWindowRows;  // the print window is rows 1 to 24
constexpr int kWrapPending = 81;   // cursor column after a character went into column 80

struct TextScreen {
  terminal::Frame memory;  // cells, plus the cursor as the terminal is to show it
  int row = 1;         // 1..25
  int column = 1;      // 1..81
  int foreground = 7;  // 0..31; 16 and up blink
  int background = 0;  // 0..15
  std::uint8_t attribute = 7;

  std::uint8_t character_at(int r, int c) const { return memory.character(r, c); }
  std::uint8_t attribute_at(int r, int c) const { return memory.attribute(r, c); }
};

enum class ControlCodes { Obeyed, Drawn };

// What one byte written at the cursor did, for an output that shows the
// printed text as it goes rather than the cells.
struct ByteEffect {
  enum class Kind {
    Glyph,    // drawn into a cell
    Bell,     // code 7
    Tab,      // code 9: `blanks` blanks drawn, up to the next tab stop
    LineEnd,  // code 10 or 13
    Moved,    // a code that moves the cursor or clears the window: 11, 12, 28 to 31
  };
  Kind kind = Kind::Glyph;
  int blanks = 0;
};

// Draws one byte at the cursor in the current attribute (a pending wrap first
// takes a new_line).
void draw_byte(TextScreen& screen, std::uint8_t byte);
// Writes one byte at the cursor: a control code obeyed, or drawn.
ByteEffect write_byte(TextScreen& screen, std::uint8_t byte, ControlCodes codes);
// Writes the bytes at the cursor; returns how many bells (code 7) they rang.
int write_text(TextScreen& screen, std::string_view text, ControlCodes codes);
// Cursor to column 1 of the next row; at the window's bottom the window scrolls.
void new_line(TextScreen& screen);
// Rows 2 to 24 move up one row; row 24 becomes blanks in the current attribute.
void scroll_window(TextScreen& screen);
// Rows first..last become blanks in the current attribute.
void blank_rows(TextScreen& screen, int first, int last);
// Whether print_line must start a new row first: the text does not fit in
// the rest of the current row.
bool needs_new_row(const TextScreen& screen, std::size_t length);

}  // namespace console
