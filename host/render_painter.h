// The drawing steps of one render, each appending its bytes and keeping the
// terminal model in step: erasing the screen, scrolling the print window,
// and bringing every changed cell to its target look with the fewest bytes.
#pragma once

#include <string>

#include "host/render_glyphs.h"
#include "host/render_model.h"

namespace host {

class Painter {
 public:
  Painter(TerminalModel& model, const CellLooks& target, const GlyphTable& glyphs, Encoding encoding,
          std::string& out)
      : model_(model), target_(target), glyphs_(glyphs), encoding_(encoding), out_(out) {}

  // ED 2 in the PC background `background`. The cursor counts as unknown
  // afterwards: ANSI-BBS clients home it, others leave it.
  void erase_display(int background);
  // Rows 1..24 up by `count` rows (row 25 stays), the rows brought in blank
  // in `background`.
  void scroll_print_window(int count, int background);
  // Every cell whose look differs from the target, row by row.
  void paint_changes();
  void move_to(CursorPosition position);

 private:
  void paint_row(int row);
  // Tries to clear blanks from `column` on with EL or ECH; gives the column
  // the row goes on from (0: the row is done), or `column` when writing the
  // blanks out is cheaper.
  int try_erase(int row, int column, int last_changed);
  // From `column` (just written) to the next changed cell `next`: writes the
  // unchanged cells between when that is cheaper than a move.
  void bridge(int row, int column, int next);
  void write_cell(int row, int column, int merge_until);
  void erase_cells(int row, int from, int to, int background);
  bool changed(int row, int column) const { return model_.cell(row, column) != wanted(row, column); }
  const CellLook& wanted(int row, int column) const {
    return target_[static_cast<std::size_t>(look_index(row, column))];
  }
  // `need` and what the first cells to paint need, when one pen serves them
  // all: the SGR sent before an erase or a scroll then serves them too.
  PenNeed with_cells_ahead(PenNeed need) const;
  PenNeed need_of(const CellLook& look) const { return pen_need(look.attribute, look.blank(), encoding_); }
  // The bytes `change_pen` and the glyph would cost, without sending them.
  std::size_t write_cost(Pen& pen, const CellLook& look) const;

  TerminalModel& model_;
  const CellLooks& target_;
  const GlyphTable& glyphs_;
  Encoding encoding_;
  std::string& out_;
};

}  // namespace host
