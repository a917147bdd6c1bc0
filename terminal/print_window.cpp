/*
 * Scrolls the rows in place: the kept cells are copied forward, then the rest is blanked.
 */
#include "terminal/print_window.h"

#include <algorithm>

namespace terminal {

void scroll_print_window(Cells& cells, int count, std::uint8_t attribute) {
  count = std::clamp(count, 0, kPrintWindowRows);
  auto window_end = cells.begin() + Frame::index(kPrintWindowRows + 1, 1);
  auto kept = std::copy(cells.begin() + Frame::index(1 + count, 1), window_end, cells.begin());
  // With a count of 24 nothing was copied, so all rows are blanked.
  for (auto cell = kept; cell != window_end; cell += 2) {
    cell[0] = ' ';
    cell[1] = attribute;
  }
}

}  // namespace terminal
