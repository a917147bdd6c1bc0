// Turns frames into the bytes that bring a terminal from what it shows to
// what the frame holds. Pure: bytes out, no I/O. It remembers what the
// terminal shows and sends only what changed.
#pragma once

#include <optional>
#include <string>

#include "terminal/frame.h"
#include "terminal/render_glyphs.h"
#include "terminal/render_model.h"
#include "terminal/render_painter.h"
#include "terminal/render_view.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_profile.h"

namespace terminal {

class Renderer {
 public:
  explicit Renderer(TerminalProfile profile);

  // Sequences that take over the terminal: autowrap off, cursor hidden.
  std::string start();
  // Appends what brings the terminal to `frame`: nothing when it shows it
  // already. The first frame after start() or invalidate() clears the
  // terminal first.
  void render(const Frame& frame, std::string& out);
  // The terminal's contents can no longer be trusted: the next render redraws all.
  void invalidate();
  // The terminal now has `size` (80 x 25 until told otherwise): what part of
  // the frame it shows follows (see render_view.h). After a resize nothing
  // it shows can be trusted, so the last frame is drawn again in full.
  void resize(TerminalSize size, std::string& out);
  // Sequences that give the terminal back: the reset, then the cursor at the
  // last frame's cursor.
  std::string finish();
  // Colours reset, autowrap on, the cursor shown in its default shape, as far
  // as the terminal's profile has them: all a terminal needs to be usable
  // again, wherever the program stopped.
  std::string reset() const;

 private:
  // One way of drawing a frame: the bytes and what the terminal shows after them.
  struct Drawing {
    TerminalModel model;
    std::string bytes;
  };
  // The frame's looks, shifted so that the view's first cell is the first.
  CellLooks looks_of(const Frame& frame, const ScreenView& view) const;
  Painter painter_for(Drawing& drawing, const CellLooks& target, const std::optional<CursorCell>& cursor_cell) const;
  Drawing draw_changes(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell) const;
  Drawing draw_after_clear(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell) const;
  Drawing draw_after_scroll(const CellLooks& target, CursorPosition cursor, const std::optional<CursorCell>& cursor_cell, int count,
                            int background) const;
  static void end_at_cursor(Painter& painter, CursorPosition cursor);

  TerminalProfile profile_;
  GlyphTable glyphs_;
  TerminalModel model_;
  TerminalSize size_;
  ScreenView view_;                            // of the last frame rendered
  std::optional<Frame> last_frame_;
  std::optional<CursorPosition> last_cursor_;  // of the last frame rendered, on the terminal
};

}  // namespace terminal
