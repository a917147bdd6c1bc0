// Cursor moves by cost: the shortest of an absolute CUP, relative steps
// (CUU/CUD/CUF/CUB), CR, LF and BS, for a terminal whose cursor we know or
// do not know.
#pragma once

#include <optional>
#include <string>

namespace terminal {

struct CursorPosition {
  int row = 1;     // 1..25
  int column = 1;  // 1..80
  bool operator==(const CursorPosition&) const = default;
};

// The shortest sequence that takes the cursor from `from` (none: unknown)
// to `to`. Empty when it stands there already. LF only ever moves down
// within the screen, so it never scrolls, and only from column 1 after a
// CR, so that a terminal turning it into CR LF lands in the same place.
std::string cursor_move(std::optional<CursorPosition> from, CursorPosition to);

}  // namespace terminal
