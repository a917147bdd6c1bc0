// Which part of the 80 x 25 frame a terminal of a given size shows, at its
// top left:
// - 25 rows or more: all 25 rows;
// - 24 rows: the print window, rows 1 to 24, where everything the programs
//   print lands; row 25 is left out;
// - fewer: as many rows of the print window, from row 1 down while the
//   cursor is among them, else the rows that end with the cursor's row;
// - 80 columns or more: all 80;
// - fewer: as many columns, from column 1 while the cursor is among them,
//   else moved right in steps of half the width until it is.
// So the cursor, and with it what is being printed or typed, is always in
// view; what lies outside is not drawn at all.
#pragma once

#include "terminal/print_window.h"
#include "terminal/terminal_size.h"

namespace terminal {

struct ScreenView {
  int top = 1;   // the frame row on the terminal's first row
  int left = 1;  // the frame column on the terminal's first column
  int rows = kRows;
  int columns = kColumns;
  TerminalSize terminal;

  // The terminal has cells beyond the frame, which are never drawn on.
  bool terminal_wider() const { return terminal.columns > kColumns; }
  bool terminal_larger() const { return terminal_wider() || terminal.rows > kRows; }
  bool whole_print_window() const { return top == 1 && left == 1 && rows >= kPrintWindowRows && columns == kColumns; }
  bool operator==(const ScreenView&) const = default;
};

ScreenView view_of(TerminalSize size, int cursor_row, int cursor_column);

}  // namespace terminal
