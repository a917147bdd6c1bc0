// The PC's print window: rows 1 to 24 scroll, row 25 never does. The text
// screen scrolls its cells by this rule, and the renderer looks for the same
// scroll in what it is to draw. Plain arithmetic, no system header.
#pragma once

#include <cstdint>

#include "terminal/frame.h"

namespace terminal {

constexpr int kPrintWindowRows = 24;

// Rows 1..24 up by `count` (1..24), the rows brought in blanks (' ') in
// `attribute`; row 25 stays as it is.
void scroll_print_window(Cells& cells, int count, std::uint8_t attribute);

}  // namespace terminal
