// The part of the frame a terminal shows, following the cursor where the
// terminal is too small for the whole print window.
#include "terminal/render_view.h"

#include <algorithm>

namespace terminal {

ScreenView view_of(TerminalSize size, int cursor_row, int cursor_column) {
  ScreenView view;
  view.terminal = size;
  view.rows = std::clamp(size.rows, 1, kRows);
  view.columns = std::clamp(size.columns, 1, kColumns);
  if (view.rows < kPrintWindowRows) {
    int row = std::clamp(cursor_row, 1, kPrintWindowRows);
    view.top = std::max(1, row - view.rows + 1);
  }
  if (view.columns < kColumns) {
    int column = std::clamp(cursor_column, 1, kColumns);
    int step = std::max(1, view.columns / 2);
    int steps = column > view.columns ? (column - view.columns + step - 1) / step : 0;
    view.left = std::min(kColumns - view.columns + 1, 1 + steps * step);
  }
  return view;
}

}  // namespace terminal
