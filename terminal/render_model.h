// What the renderer believes the terminal shows: every cell as it looks,
// the cursor, the pen, and the cursor's visibility and shape. Whatever is
// not known is marked so and is sent in full next time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "terminal/frame.h"
#include "terminal/pc_colours.h"
#include "terminal/print_window.h"
#include "terminal/render_moves.h"
#include "terminal/render_pen.h"

namespace terminal {

// A cell as the eye sees it: its look byte (see GlyphTable) and its PC
// attribute. A blank keeps only its background (bits 4..6): its foreground
// and blink do not show.
struct CellLook {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = 0;
  bool operator==(const CellLook&) const = default;
  bool blank() const { return glyph == ' '; }
  int background() const { return attribute_background(attribute); }
};

constexpr CellLook blank_look(int pc_background) { return {' ', make_attribute(0, pc_background, false)}; }

// A cell whose look is not known: erased to the terminal's default
// background, which is no PC colour. No frame ever wants it (no cell byte
// looks like 0), so it is always drawn.
constexpr CellLook kUnknownLook{0, 0};

using CellLooks = std::array<CellLook, kRows * kColumns>;

constexpr int look_index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

// The foreground a cell was written or erased with, as the terminal knows
// it (the ANSI colour number, plus 16 when bold); kUnknownInk when unknown.
// It shows only where a block cursor stands on a blank.
using Ink = std::int8_t;
constexpr Ink kUnknownInk = -1;
using CellInks = std::array<Ink, kRows * kColumns>;

struct TerminalModel {
  TerminalModel() { inks.fill(kUnknownInk); }

  CellLooks cells{};
  CellInks inks{};
  bool cells_known = false;
  std::optional<CursorPosition> cursor;
  Pen pen;
  bool autowrap_off = false;  // known to be off
  std::optional<bool> cursor_visible;
  std::optional<CursorShape> cursor_shape;

  CellLook& cell(int row, int column) { return cells[static_cast<std::size_t>(look_index(row, column))]; }
  const CellLook& cell(int row, int column) const { return cells[static_cast<std::size_t>(look_index(row, column))]; }
  Ink& ink(int row, int column) { return inks[static_cast<std::size_t>(look_index(row, column))]; }
};

}  // namespace terminal
