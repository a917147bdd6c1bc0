// The renderer: picks the shortest of drawing the changes as they are,
// after a scroll of the print window, or after clearing the screen, then
// puts the cursor where the frame has it, in its shape.
#include "terminal/renderer.h"

#include <algorithm>
#include <utility>

#include "terminal/render_painter.h"
#include "terminal/render_scroll.h"
#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

// Clearing first is only worth trying when much of the screen changes.
constexpr int kClearWorthTrying = 2 * kColumns;

// Cursor positions outside the frame are pulled to its edge, so render() can use the result to
// look up a cell's attribute.
CursorPosition frame_cursor(const Frame& frame) {
  return CursorPosition{std::clamp(frame.cursor_row, 1, kRows), std::clamp(frame.cursor_column, 1, kColumns)};
}

std::string shape_sequence(CursorShape shape) { return cursor_style(shape == CursorShape::Underline ? 4 : 2); }

int differing_cells(const CellLooks& a, const CellLooks& b, int rows) {
  int count = 0;
  for (int i = 0; i < rows * kColumns; ++i) count += a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)];
  return count;
}

}  // namespace

Renderer::Renderer(TerminalProfile profile) : profile_(profile), glyphs_(profile.encoding) {}

// The model is emptied first, then the two switches just sent are noted in it, so render() does
// not repeat them. The size and the last frame are kept.
std::string Renderer::start() {
  model_ = TerminalModel{};
  last_cursor_.reset();
  std::string out;
  if (profile_.has(Capability::AutowrapSwitch)) {
    out += autowrap(false);
    model_.autowrap_off = true;
  }
  if (profile_.has(Capability::CursorHiding)) {
    out += cursor_visibility(false);
    model_.cursor_visible = false;
  }
  return out;
}

// Brings the model up to date with the switches, builds the candidate drawings on copies of it,
// and keeps the one with the fewest bytes.
void Renderer::render(const Frame& frame, std::string& out) {
  const CursorPosition in_frame = frame_cursor(frame);
  ScreenView view = view_of(size_, in_frame.row, in_frame.column);
  // On a terminal of 20 rows, a cursor going from row 20 to row 23 moves the top from 1 to 4,
  // which forces a full redraw.
  if (view != view_) {
    // Every cell now shows another of the frame's.
    invalidate();
    view_ = view;
  }
  last_frame_ = frame;
  CellLooks target = looks_of(frame, view);
  // From frame to terminal coordinates: with the top at 4, row 23 becomes 20. The clamp matters
  // when the cursor is outside the view, as on row 25 of a 24-row terminal, where it lands on row
  // 24.
  CursorPosition cursor{std::clamp(in_frame.row - view.top + 1, 1, view.rows),
                        std::clamp(in_frame.column - view.left + 1, 1, view.columns)};
  std::optional<CursorCell> cursor_cell;
  // The attribute is read at the frame's position, not at the shifted one on the terminal.
  if (frame.cursor_visible) cursor_cell = CursorCell{cursor, frame.attribute(in_frame.row, in_frame.column)};

  // Needed again after invalidate(), which forgets the switch. It must be noted in model_ before
  // the candidates copy it, or the winner's model would lose it.
  if (profile_.has(Capability::AutowrapSwitch) && !model_.autowrap_off) {
    out += autowrap(false);
    model_.autowrap_off = true;
  }
  // Hidden before drawing, shown only once all is drawn.
  if (profile_.has(Capability::CursorHiding) && !frame.cursor_visible && model_.cursor_visible != false) {
    out += cursor_visibility(false);
    model_.cursor_visible = false;
  }

  Drawing best;
  // Without known cells there is nothing to compare with, so clearing is the only candidate.
  if (!model_.cells_known) {
    best = draw_after_clear(target, cursor, cursor_cell);
  } else {
    best = draw_changes(target, cursor, cursor_cell);
    // The scroll is chosen by comparing 24 rows at full width, so it only applies when the view
    // shows all of them.
    bool can_scroll = (profile_.has(Capability::InsertDeleteLines) || profile_.has(Capability::ScrollRegion)) && view_.whole_print_window();
    if (ScrollChoice scroll = best_scroll(target, model_.cells); can_scroll && scroll.count > 0) {
      Drawing scrolled = draw_after_scroll(target, cursor, cursor_cell, scroll.count, scroll.background);
      // best_scroll() counts cells, but bytes decide here; on a tie the earlier candidate stays.
      if (scrolled.bytes.size() < best.bytes.size()) best = std::move(scrolled);
    }
    if (differing_cells(target, model_.cells, kRows) >= kClearWorthTrying) {
      Drawing cleared = draw_after_clear(target, cursor, cursor_cell);
      if (cleared.bytes.size() < best.bytes.size()) best = std::move(cleared);
    }
  }
  // Only the winner's bytes go out, and its model must come with them, or the next frame would be
  // compared with a screen that was never drawn.
  out += best.bytes;
  model_ = best.model;

  // Comes after the model is replaced, so that these changes are not overwritten. A hidden
  // cursor's shape is not sent; it is caught up when the cursor next shows.
  if (frame.cursor_visible) {
    if (profile_.has(Capability::CursorShapes) && model_.cursor_shape != frame.cursor_shape) {
      out += shape_sequence(frame.cursor_shape);
      model_.cursor_shape = frame.cursor_shape;
    }
    if (profile_.has(Capability::CursorHiding) && model_.cursor_visible != true) {
      out += cursor_visibility(true);
      model_.cursor_visible = true;
    }
  }
  last_cursor_ = cursor;
}

void Renderer::invalidate() { model_ = TerminalModel{}; }

void Renderer::resize(TerminalSize size, std::string& out) {
  size_ = size;
  invalidate();
  // Before the first frame only the size is kept, for the first render() to use.
  if (!last_frame_) return;
  // A copy, because render() assigns last_frame_ from its own argument.
  Frame frame = *last_frame_;
  render(frame, out);
}

// Depends on the profile alone, not on the model, so it gives the same bytes at whatever point it
// is called.
std::string Renderer::reset() const {
  std::string out = "\x1b[0m";
  if (profile_.has(Capability::AutowrapSwitch)) out += autowrap(true);
  if (profile_.has(Capability::CursorShapes)) out += cursor_style(0);
  if (profile_.has(Capability::CursorHiding)) out += cursor_visibility(true);
  return out;
}

std::string Renderer::finish() {
  std::string out = reset();
  // The move starts from the model's cursor, so it has to be built before the model is emptied.
  // With no frame rendered since start(), there is no move.
  if (last_cursor_) out += cursor_move(model_.cursor, *last_cursor_);
  // The terminal is the user's again: nothing of it is known any more.
  model_ = TerminalModel{};
  return out;
}

CellLooks Renderer::looks_of(const Frame& frame, const ScreenView& view) const {
  CellLooks looks;
  looks.fill(blank_look(0));  // past the frame's edge: never painted
  // With the top at 4, terminal rows 1 to 22 take frame rows 4 to 25, and rows 23 to 25 keep the
  // filler.
  for (int row = 1; row + view.top - 1 <= kRows; ++row) {
    for (int column = 1; column + view.left - 1 <= kColumns; ++column) {
      int source = Frame::index(row + view.top - 1, column + view.left - 1);
      std::uint8_t glyph = glyphs_.look(frame.cells[static_cast<std::size_t>(source)]);
      std::uint8_t attribute = frame.cells[static_cast<std::size_t>(source + 1)];
      // Dropping a blank's foreground makes two spaces that differ only there compare equal, so
      // such a change costs no bytes.
      looks[static_cast<std::size_t>(look_index(row, column))] =
          glyph == ' ' ? blank_look(attribute_background(attribute)) : CellLook{glyph, attribute};
    }
  }
  return looks;
}

// The painter works on the drawing's own model and bytes, so the drawing has to outlive it.
Painter Renderer::painter_for(Drawing& drawing, const CellLooks& target, const std::optional<CursorCell>& cursor_cell) const {
  Painter painter(drawing.model, target, glyphs_, profile_, cursor_cell, drawing.bytes);
  painter.keep_to(view_);
  return painter;
}

// Starts from a copy of model_, so a candidate that loses leaves no trace.
Renderer::Drawing Renderer::draw_changes(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell) const {
  Drawing drawing{model_, {}};
  Painter painter = painter_for(drawing, target, cursor_cell);
  painter.paint_changes();
  end_at_cursor(painter, cursor);
  return drawing;
}

Renderer::Drawing Renderer::draw_after_clear(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell) const {
  Drawing drawing{model_, {}};
  Painter painter = painter_for(drawing, target, cursor_cell);
  // Erasing with the commonest blank background leaves the fewest blanks to paint: if 1500 want 0
  // and 80 want 7, only the 80 remain.
  painter.erase_display(common_blank_background(target, 1, kRows));
  painter.paint_changes();
  end_at_cursor(painter, cursor);
  return drawing;
}

Renderer::Drawing Renderer::draw_after_scroll(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell,
                                              int count, int background) const {
  Drawing drawing{model_, {}};
  Painter painter = painter_for(drawing, target, cursor_cell);
  // Must come before paint_changes(), which then has only the cells that still differ after the
  // scroll to draw.
  painter.scroll_print_window(count, background);
  painter.paint_changes();
  end_at_cursor(painter, cursor);
  return drawing;
}

// The move comes last, since drawing the cursor's cell can itself move the terminal's cursor.
void Renderer::end_at_cursor(Painter& painter, CursorPosition cursor) {
  painter.give_cursor_cell_its_ink();
  painter.move_to(cursor);
}

}  // namespace terminal
