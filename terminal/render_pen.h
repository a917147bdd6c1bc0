// The terminal's graphic rendition (colours, bold, blink) as far as it is
// known, what a cell needs of it, and the shortest SGR sequence between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terminal/terminal_profile.h"

namespace terminal {

// The rendition the terminal writes and erases with. Colours are ANSI
// numbers (0..15 foreground, 0..7 background); -1 is the terminal's default.
struct Pen {
  bool known = false;  // false: anything may be set
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
};

// What drawing one cell asks of the pen; -1 in a field: anything will do.
// A blank only needs its background: its foreground and blink do not show.
struct PenNeed {
  int foreground = -1;
  int background = -1;
  int bold = -1;
  int blink = -1;
};

// How a terminal's SGR reaches the PC colours: 16 foregrounds (90..97 for
// the bright ones, and SGR 22 and 25 switch bold and blink off), or 8 with
// bold for bright (ANSI-BBS clients and 8-colour terminals; only a reset
// switches bold or blink off).
enum class ColourStyle { Sixteen, BoldIsBright };

constexpr ColourStyle colour_style(const TerminalProfile& profile) {
  return profile.bright_by_bold ? ColourStyle::BoldIsBright : ColourStyle::Sixteen;
}

// The need of a cell with PC attribute `attribute`.
PenNeed pen_need(std::uint8_t attribute, bool blank, ColourStyle style);
bool satisfies(const Pen& pen, const PenNeed& need);
// The need of two cells drawn with one pen; none when no pen serves both.
std::optional<PenNeed> combine(const PenNeed& a, const PenNeed& b);
// Appends the shortest SGR sequence after which `pen` satisfies `need`
// (nothing when it does already) and updates `pen`.
void change_pen(Pen& pen, const PenNeed& need, ColourStyle style, std::string& out);

}  // namespace terminal
