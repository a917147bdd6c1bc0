// Painting the changed cells of each row: the pen set once for a run of
// cells, blanks erased with EL or ECH where the terminal fills erases with
// the current background and that is shorter, runs of one look repeated
// with REP where the terminal has it, and unchanged cells written over
// where that is shorter than stepping past them.
#include "terminal/render_painter.h"

#include <algorithm>

#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

// The ink a need asks for: what the cell's foreground looks like on the terminal.
Ink ink_of(const PenNeed& need) {
  if (need.foreground < 0) return kUnknownInk;
  return static_cast<Ink>(need.foreground + (need.bold == 1 ? 16 : 0));
}

}  // namespace

void Painter::move_to(CursorPosition position) {
  out_ += cursor_move(model_.cursor, position);
  model_.cursor = position;
}

Ink Painter::written_ink() const {
  const Pen& pen = model_.pen;
  if (!pen.known || pen.foreground < 0) return kUnknownInk;
  return static_cast<Ink>(pen.foreground + (pen.bold ? 16 : 0));
}

Ink Painter::erased_ink() const {
  // Erases take the pen's colours where they take its background at all.
  return coloured_erases() ? written_ink() : kUnknownInk;
}

PenNeed Painter::cursor_cell_need() const {
  PenNeed need = pen_need(cursor_cell_->attribute, false, style_);
  need.blink = -1;  // the cursor shows no blink
  return need;
}

PenNeed Painter::erase_need(const CellLook& blank, int row, int from, int to) const {
  if (cursor_cell_ && cursor_cell_->position.row == row && cursor_cell_->position.column >= from &&
      cursor_cell_->position.column <= to && wanted(row, cursor_cell_->position.column) == blank) {
    return cursor_cell_need();
  }
  return need_of(blank);
}

void Painter::erase_display(int background) {
  if (coloured_erases()) {
    // The cursor's blank keeps its foreground once erased; otherwise the
    // pen serves the first cells to paint too.
    PenNeed need = with_cells_ahead(need_of(blank_look(background)));
    if (cursor_cell_ && wanted(cursor_cell_->position.row, cursor_cell_->position.column) == blank_look(background)) {
      need = cursor_cell_need();
    }
    change_pen(model_.pen, need, style_, out_);
    model_.cells.fill(blank_look(background));
  } else {
    reset_pen_for_erase();
    model_.cells.fill(kUnknownLook);
  }
  model_.inks.fill(erased_ink());
  model_.cells_known = true;
  out_ += "\x1b[2J";
  model_.cursor.reset();
}

void Painter::reset_pen_for_erase() {
  // A terminal without BCE erases in its default colours whatever the pen.
  if (!profile_.has(Capability::BackgroundErase)) return;
  const Pen& pen = model_.pen;
  if (pen.known && pen.background < 0) return;
  out_ += "\x1b[0m";
  model_.pen = Pen{true, -1, -1, false, false};
}

void Painter::scroll_print_window(int count, int background) {
  const CellLook brought_in = coloured_erases() ? blank_look(background) : kUnknownLook;
  for (int row = 1; row <= kPrintWindowRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      bool kept = row + count <= kPrintWindowRows;
      model_.cell(row, column) = kept ? model_.cell(row + count, column) : brought_in;
    }
  }
  // The rows brought in are blank in the pen's background, which serves the
  // first cells to paint after the scroll too.
  if (coloured_erases()) {
    change_pen(model_.pen, with_cells_ahead(need_of(blank_look(background))), style_, out_);
  } else {
    reset_pen_for_erase();
  }
  for (int row = 1; row <= kPrintWindowRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      model_.ink(row, column) = row + count <= kPrintWindowRows ? model_.ink(row + count, column) : erased_ink();
    }
  }
  if (profile_.has(Capability::InsertDeleteLines)) {
    // Delete lines at the top (row 25 moves up), insert as many above the
    // old row 25 (it moves back down). The cursor ends where the new rows
    // begin.
    move_to(CursorPosition{1, 1});
    out_ += delete_lines(count);
    move_to(CursorPosition{kPrintWindowRows - count + 1, 1});
    out_ += insert_lines(count);
  } else {
    // A line feed at the bottom of a region of rows 1..24 scrolls just that
    // region. Setting and resetting the region both home the cursor.
    out_ += scroll_region(1, kPrintWindowRows);
    model_.cursor = CursorPosition{1, 1};
    move_to(CursorPosition{kPrintWindowRows, 1});
    out_.append(static_cast<std::size_t>(count), '\n');
    out_ += whole_screen_scrolls();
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

void Painter::give_cursor_cell_its_ink() {
  if (!cursor_cell_) return;
  const CursorPosition cursor = cursor_cell_->position;
  const CellLook& look = wanted(cursor.row, cursor.column);
  if (!look.blank() || cursor.column > last_writable(cursor.row)) return;
  PenNeed need = cursor_cell_need();
  Ink ink = ink_of(need);
  if (model_.ink(cursor.row, cursor.column) == ink) return;
  move_to(cursor);
  change_pen(model_.pen, need, style_, out_);
  out_ += glyphs_.bytes(' ');
  model_.cell(cursor.row, cursor.column) = look;
  model_.ink(cursor.row, cursor.column) = written_ink();
  cursor_after_writing(cursor.row, cursor.column);

  // The same blanks after it, on to the first that has its ink or differs.
  int last = cursor.column;
  while (last < last_writable(cursor.row) && wanted(cursor.row, last + 1) == look &&
         model_.ink(cursor.row, last + 1) != ink) {
    ++last;
  }
  if (last == cursor.column || !model_.cursor) return;
  int count = last - cursor.column;
  if (coloured_erases() && last == view_.columns) {
    out_ += "\x1b[K";
  } else if (profile_.has(Capability::Repeat)) {
    out_ += repeat_previous(count);
    cursor_after_writing(cursor.row, last);
  } else if (coloured_erases() && profile_.has(Capability::EraseCharacters)) {
    out_ += erase_characters(count);
  } else {
    // Written out, once: the blanks of a field are typed over one by one.
    for (int column = cursor.column + 1; column <= last; ++column) out_ += glyphs_.bytes(' ');
    cursor_after_writing(cursor.row, last);
  }
  for (int column = cursor.column + 1; column <= last; ++column) {
    model_.cell(cursor.row, column) = look;
    model_.ink(cursor.row, column) = written_ink();
  }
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
    column = write_cell(row, column, run_end, true) + 1;
    if (column > last) return;
    int next = column;
    while (!changed(row, next)) ++next;
    if (next > column) bridge(row, column, next);
    column = next;
  }
}

int Painter::try_erase(int row, int column, int last_changed) {
  if (!coloured_erases()) return column;  // an erase would leave the default background
  const CellLook blank = wanted(row, column);
  int run_end = column;
  while (run_end < view_.columns && wanted(row, run_end + 1) == blank) ++run_end;
  auto erase_pen = [&](int to) { change_pen(model_.pen, erase_need(blank, row, column, to), style_, out_); };

  if (run_end == view_.columns) {
    // Blank to the end of the row: EL, unless a blank or three written are shorter.
    if (last_changed - column + 1 <= 3) return column;
    erase_pen(view_.columns);
    out_ += "\x1b[K";
    erase_cells(row, column, view_.columns, blank.background());
    return 0;
  }

  if (!profile_.has(Capability::EraseCharacters)) return column;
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
  erase_pen(last_in_run);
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
      for (int c = column; c < next; ++c) write_cell(row, c, next, false);
      return;
    }
  }
  out_ += move;
  model_.cursor = CursorPosition{row, next};
}

int Painter::write_cell(int row, int column, int merge_until, bool may_repeat) {
  const CellLook& look = wanted(row, column);
  PenNeed need = need_of(look);
  if (!satisfies(model_.pen, need)) {
    // One change of pen for as many of the cells ahead as it can serve.
    for (int c = column + 1; c <= merge_until; ++c) {
      std::optional<PenNeed> both = combine(need, need_of(wanted(row, c)));
      if (!both) break;
      need = *both;
    }
    change_pen(model_.pen, need, style_, out_);
  }
  out_ += glyphs_.bytes(look.glyph);
  int last = may_repeat ? repeat_end(row, column) : column;
  if (last > column) out_ += repeat_previous(last - column);
  for (int c = column; c <= last; ++c) {
    model_.cell(row, c) = look;
    model_.ink(row, c) = written_ink();
  }
  cursor_after_writing(row, last);
  return last;
}

int Painter::repeat_end(int row, int column) const {
  if (!profile_.has(Capability::Repeat)) return column;
  const CellLook& look = wanted(row, column);
  // Many terminals that take REP repeat only a one-byte character (tmux 3.3
  // and others repeat nothing after a UTF-8 sequence), so a glyph that takes
  // more than one byte is written out.
  if (glyphs_.bytes(look.glyph).size() != 1) return column;
  int last_wanted = column;
  for (int c = column + 1; c <= last_writable(row) && wanted(row, c) == look; ++c) {
    if (changed(row, c)) last_wanted = c;
  }
  int count = last_wanted - column;
  if (count == 0) return column;
  std::size_t written_out = static_cast<std::size_t>(count) * glyphs_.bytes(look.glyph).size();
  return repeat_previous(count).size() < written_out ? last_wanted : column;
}

void Painter::cursor_after_writing(int row, int column) {
  if (column < view_.columns) {
    model_.cursor = CursorPosition{row, column + 1};
  } else if (view_.terminal_wider()) {
    model_.cursor.reset();  // on a column beyond the frame
  } else if (profile_.has(Capability::AutowrapSwitch)) {
    model_.cursor = CursorPosition{row, view_.columns};  // autowrap is off: it stays on the last column
  } else {
    model_.cursor.reset();  // wrapped, or waiting to wrap: only an absolute move is sure
  }
}

void Painter::erase_cells(int row, int from, int to, int background) {
  for (int column = from; column <= to; ++column) {
    model_.cell(row, column) = blank_look(background);
    model_.ink(row, column) = erased_ink();
  }
}

std::size_t Painter::write_cost(Pen& pen, const CellLook& look) const {
  std::string sequence;
  change_pen(pen, need_of(look), style_, sequence);
  return sequence.size() + glyphs_.bytes(look.glyph).size();
}

}  // namespace terminal
