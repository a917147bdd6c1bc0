// The drawing steps of one render, each appending its bytes and keeping the
// terminal model in step: erasing the screen, scrolling the print window,
// and bringing every changed cell to its target look with the fewest bytes
// the terminal's profile allows.
#pragma once

#include <string>

#include "terminal/render_glyphs.h"
#include "terminal/render_model.h"
#include "terminal/render_pen.h"
#include "terminal/render_view.h"
#include "terminal/terminal_profile.h"

namespace terminal {

// A shown cursor standing on a blank, and that blank's true attribute: many
// terminals draw a block cursor in the foreground of the cell it stands on.
struct CursorCell {
  CursorPosition position;
  std::uint8_t attribute = 0;
};

class Painter {
 public:
  Painter(TerminalModel& model, const CellLooks& target, const GlyphTable& glyphs, const TerminalProfile& profile,
          std::optional<CursorCell> cursor_cell, std::string& out)
      : model_(model),
        target_(target),
        glyphs_(glyphs),
        profile_(profile),
        style_(colour_style(profile)),
        cursor_cell_(cursor_cell),
        out_(out) {}

  // Only the view's rows and columns are painted (the terminal shows the
  // frame's view at its top left; the frame is shifted to match). A
  // terminal larger than the frame is erased in its default colours only, so
  // that nothing beyond the frame takes a colour.
  void keep_to(const ScreenView& view) { view_ = view; }

  // ED 2, in the PC background `background` where erases take the current
  // background; otherwise every cell is left to be drawn. The cursor counts
  // as unknown afterwards: ANSI-BBS clients home it, others leave it.
  void erase_display(int background);
  // Rows 1..24 up by `count` rows (row 25 stays), with IL and DL or else a
  // scroll region, whichever the profile has; the rows brought in blank in
  // `background` where erases take the current background.
  void scroll_print_window(int count, int background);
  // Every cell whose look differs from the target, row by row.
  void paint_changes();
  // The cursor's blank in its own foreground, unless the terminal holds it
  // already; where an erase or REP makes it cheap, the blanks after it of
  // the same attribute too, so that typing on costs only the typed glyphs.
  void give_cursor_cell_its_ink();
  void move_to(CursorPosition position);

 private:
  void paint_row(int row);
  // Tries to clear blanks from `column` on with EL or ECH; gives the column
  // the row goes on from (0: the row is done), or `column` when writing the
  // blanks out is cheaper or the profile allows no erase.
  int try_erase(int row, int column, int last_changed);
  // From `column` (just written) to the next changed cell `next`: writes the
  // unchanged cells between when that is cheaper than a move.
  void bridge(int row, int column, int next);
  // Writes the cell, and with REP the same look on as far as it is wanted
  // where that is shorter; gives the last column written.
  int write_cell(int row, int column, int merge_until, bool may_repeat);
  // The same look from `column` + 1 on, as far as a changed cell wants it;
  // gives the last column REP should reach, or `column` when REP does not pay.
  int repeat_end(int row, int column) const;
  void erase_cells(int row, int from, int to, int background);
  // The last column that may be written: a terminal that wraps at once
  // scrolls on its last cell, which therefore stays as it is.
  int last_writable(int row) const {
    bool terminal_corner = row == view_.terminal.rows && view_.columns == view_.terminal.columns;
    return terminal_corner && profile_.last_column_wraps ? view_.columns - 1 : view_.columns;
  }
  bool changed(int row, int column) const {
    return row <= view_.rows && column <= last_writable(row) && model_.cell(row, column) != wanted(row, column);
  }
  // Whether erases fill with the current background here: the terminal has
  // BCE and no cells beyond the frame that would take it too.
  bool coloured_erases() const { return profile_.has(Capability::BackgroundErase) && !view_.terminal_larger(); }
  // Before an erase on a terminal larger than the frame: the pen back to the
  // terminal's default colours.
  void reset_pen_for_erase();
  const CellLook& wanted(int row, int column) const {
    return target_[static_cast<std::size_t>(look_index(row, column))];
  }
  // `need` and what the first cells to paint need, when one pen serves them
  // all: the SGR sent before an erase or a scroll then serves them too.
  PenNeed with_cells_ahead(PenNeed need) const;
  PenNeed need_of(const CellLook& look) const { return pen_need(look.attribute, look.blank(), style_); }
  // The bytes `change_pen` and the glyph would cost, without sending them.
  std::size_t write_cost(Pen& pen, const CellLook& look) const;
  // What the pen leaves in a cell it writes, and in one it erases.
  Ink written_ink() const;
  Ink erased_ink() const;
  // The pen for an erase of `blank` over columns `from`..`to` of `row`: its
  // background, and the cursor cell's foreground when it lies among them.
  PenNeed erase_need(const CellLook& blank, int row, int from, int to) const;
  PenNeed cursor_cell_need() const;
  void cursor_after_writing(int row, int column);

  TerminalModel& model_;
  const CellLooks& target_;
  const GlyphTable& glyphs_;
  const TerminalProfile& profile_;
  ColourStyle style_;
  std::optional<CursorCell> cursor_cell_;
  std::string& out_;
  ScreenView view_;
};

}  // namespace terminal
