// The edit line on the text screen: cell by cell as the bytes would be
// written, wrapping from column 80 and scrolling the print window past row 24.
#include "console/line_editor_screen.h"

namespace console {

namespace {

// The print window scrolled up one row: so did every cell of the line in it
// (a line begun on row 25 keeps what it has there).
void follow_scroll(EditLineLayout& layout) {
  for (ScreenCell& cell : layout.cells) {
    if (cell.row <= kWindowBottom) --cell.row;
  }
}

// The cell after `cell`, the way writing a byte moves on from it.
void add_cell_after(TextScreen& screen, EditLineLayout& layout) {
  ScreenCell last = layout.cells.back();
  if (last.column < kScreenColumns) {
    layout.cells.push_back({last.row, last.column + 1});
    return;
  }
  // As new_line does: from rows 24 and 25 the window scrolls and the next
  // row is 24.
  if (last.row >= kWindowBottom) {
    scroll_window(screen);
    follow_scroll(layout);
    layout.cells.push_back({kWindowBottom, 1});
  } else {
    layout.cells.push_back({last.row + 1, 1});
  }
}

const ScreenCell& cell_of(TextScreen& screen, EditLineLayout& layout, std::size_t position) {
  while (layout.cells.size() <= position) add_cell_after(screen, layout);
  return layout.cells[position];
}

void draw_at(TextScreen& screen, const ScreenCell& cell, std::uint8_t byte) {
  if (cell.row < 1) return;  // scrolled off the top
  screen.row = cell.row;
  screen.column = cell.column;
  draw_byte(screen, byte);
}

}  // namespace

EditLineLayout start_edit_line(TextScreen& screen) {
  if (screen.column == kWrapPending) {
    new_line(screen);
    draw_byte(screen, ' ');
    screen.column = 1;
  }
  EditLineLayout layout;
  layout.cells.push_back({screen.row, screen.column});
  return layout;
}

void show_edit_line(TextScreen& screen, EditLineLayout& layout, const EditLine& line,
                    std::optional<std::size_t> changed_from) {
  std::size_t length = line.text.size();
  if (changed_from) {
    for (std::size_t p = *changed_from; p < length; ++p) {
      draw_at(screen, cell_of(screen, layout, p), static_cast<std::uint8_t>(line.text[p]));
    }
  }
  for (std::size_t p = length; p < layout.drawn_length; ++p) draw_at(screen, layout.cells[p], ' ');
  layout.drawn_length = length;
  place_cursor(screen, layout, line.cursor);
}

void place_cursor(TextScreen& screen, EditLineLayout& layout, std::size_t position) {
  const ScreenCell& cell = cell_of(screen, layout, position);
  screen.row = cell.row < 1 ? 1 : cell.row;
  screen.column = cell.column;
}

}  // namespace console
