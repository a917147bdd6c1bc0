// Painting the changed cells of each row: the pen set once for a run of
// cells, blanks erased with EL or ECH where that is shorter, and unchanged
// cells written over where that is shorter than stepping past them.
#include "host/render_painter.h"

#include <algorithm>

namespace host {

namespace {

std::string erase_characters(int count) { return "\x1b[" + std::to_string(count) + "X"; }

}  // namespace

void Painter::move_to(CursorPosition position) {
  out_ += cursor_move(model_.cursor, position);
  model_.cursor = position;
}

void Painter::erase_display(int background) {
  model_.cells.fill(blank_look(background));
  model_.cells_known = true;
  change_pen(model_.pen, with_cells_ahead(need_of(blank_look(background))), encoding_, out_);
  out_ += "\x1b[2J";
  model_.cursor.reset();
}

void Painter::scroll_print_window(int count, int background) {
  for (int row = 1; row <= kPrintWindowRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      model_.cell(row, column) =
          row + count <= kPrintWindowRows ? model_.cell(row + count, column) : blank_look(background);
    }
  }
  // The rows brought in are blank in the pen's background.
  change_pen(model_.pen, with_cells_ahead(need_of(blank_look(background))), encoding_, out_);
  if (encoding_ == Encoding::Utf8) {
    // Delete lines at the top (row 25 moves up), insert as many above the
    // old row 25 (it moves back down). The cursor ends where the new rows
    // begin. Not for ANSI-BBS clients: some take CSI M for music.
    move_to(CursorPosition{1, 1});
    out_ += counted_sequence(count, 'M');
    move_to(CursorPosition{kPrintWindowRows - count + 1, 1});
    out_ += counted_sequence(count, 'L');
  } else {
    // A line feed at the bottom of a region of rows 1..24 scrolls just that
    // region. Setting and resetting the region both home the cursor.
    out_ += "\x1b[1;24r";
    model_.cursor = CursorPosition{1, 1};
    move_to(CursorPosition{kPrintWindowRows, 1});
    out_.append(static_cast<std::size_t>(count), '\n');
    out_ += "\x1b[r";
    model_.cursor = CursorPosition{1, 1};
  }
}

PenNeed Painter::with_cells_ahead(PenNeed need) const {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!changed(row, column)) continue;
      for (int c = column; c <= kColumns && changed(row, c); ++c) {
        std::optional<PenNeed> both = combine(need, need_of(wanted(row, c)));
        if (!both) break;
        need = *both;
      }
      return need;
    }
  }
  return need;
}

void Painter::paint_changes() {
  for (int row = 1; row <= kRows; ++row) paint_row(row);
}

void Painter::paint_row(int row) {
  int first = 0;
  int last = 0;
  for (int column = 1; column <= kColumns; ++column) {
    if (changed(row, column)) {
      if (first == 0) first = column;
      last = column;
    }
  }
  if (first == 0) return;

  move_to(CursorPosition{row, first});
  int column = first;
  for (;;) {
    // The cursor stands on `column`, a changed cell.
    if (wanted(row, column).blank()) {
      int go_on = try_erase(row, column, last);
      if (go_on == 0) return;
      if (go_on != column) {
        column = go_on;
        continue;
      }
    }
    int run_end = column;
    while (run_end < last && changed(row, run_end + 1)) ++run_end;
    write_cell(row, column, run_end);
    ++column;
    if (column > last) return;
    int next = column;
    while (!changed(row, next)) ++next;
    if (next > column) bridge(row, column, next);
    column = next;
  }
}

int Painter::try_erase(int row, int column, int last_changed) {
  const CellLook blank = wanted(row, column);
  int run_end = column;
  while (run_end < kColumns && wanted(row, run_end + 1) == blank) ++run_end;
  auto erase_pen = [&] {
    change_pen(model_.pen, need_of(blank), encoding_, out_);
  };

  if (run_end == kColumns) {
    // Blank to the end of the row: EL, unless a blank or three written are shorter.
    if (last_changed - column + 1 <= 3) return column;
    erase_pen();
    out_ += "\x1b[K";
    erase_cells(row, column, kColumns, blank.background());
    return 0;
  }

  int last_in_run = column;
  for (int c = column; c <= run_end; ++c) {
    if (changed(row, c)) last_in_run = c;
  }
  int count = last_in_run - column + 1;
  if (count <= 4) return column;  // ECH is never shorter than four blanks
  int next = 0;
  for (int c = run_end + 1; c <= last_changed; ++c) {
    if (changed(row, c)) {
      next = c;
      break;
    }
  }
  std::string erase = erase_characters(count);
  std::size_t erase_cost = erase.size();
  std::size_t write_cost = static_cast<std::size_t>(count);
  if (next != 0) {
    erase_cost += cursor_move(CursorPosition{row, column}, CursorPosition{row, next}).size();
    if (next > last_in_run + 1) {
      write_cost += cursor_move(CursorPosition{row, last_in_run + 1}, CursorPosition{row, next}).size();
    }
  }
  if (erase_cost >= write_cost) return column;
  erase_pen();
  out_ += erase;
  erase_cells(row, column, last_in_run, blank.background());
  if (next == 0) return 0;
  move_to(CursorPosition{row, next});
  return next;
}

void Painter::bridge(int row, int column, int next) {
  std::string move = cursor_move(model_.cursor, CursorPosition{row, next});
  auto gap = static_cast<std::size_t>(next - column);
  if (gap <= move.size()) {  // every cell costs a byte at least
    Pen pen = model_.pen;
    std::size_t cost = 0;
    for (int c = column; c < next && cost <= move.size(); ++c) cost += write_cost(pen, wanted(row, c));
    if (cost <= move.size()) {
      for (int c = column; c < next; ++c) write_cell(row, c, next);
      return;
    }
  }
  out_ += move;
  model_.cursor = CursorPosition{row, next};
}

void Painter::write_cell(int row, int column, int merge_until) {
  const CellLook& look = wanted(row, column);
  PenNeed need = need_of(look);
  if (!satisfies(model_.pen, need)) {
    // One change of pen for as many of the cells ahead as it can serve.
    for (int c = column + 1; c <= merge_until; ++c) {
      std::optional<PenNeed> both = combine(need, need_of(wanted(row, c)));
      if (!both) break;
      need = *both;
    }
    change_pen(model_.pen, need, encoding_, out_);
  }
  out_ += glyphs_.bytes(look.glyph);
  model_.cell(row, column) = look;
  // With autowrap off the cursor stays on the last column.
  model_.cursor = CursorPosition{row, std::min(column + 1, kColumns)};
}

void Painter::erase_cells(int row, int from, int to, int background) {
  for (int column = from; column <= to; ++column) model_.cell(row, column) = blank_look(background);
}

std::size_t Painter::write_cost(Pen& pen, const CellLook& look) const {
  std::string sequence;
  change_pen(pen, need_of(look), encoding_, sequence);
  return sequence.size() + glyphs_.bytes(look.glyph).size();
}

}  // namespace host
