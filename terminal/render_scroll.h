// Choosing the scroll of the print window (rows 1..24 up by 1..23 rows)
// that leaves the fewest cells to draw, and the background of the blank
// rows it brings in. Asked on every frame, so the facts of each row are
// found once and candidates that cannot win are passed over unexamined.
#pragma once

#include "terminal/render_model.h"

namespace terminal {

// The background most of the blank cells of rows `from`..`to` want (the
// lowest of equals); the first cell's when none is blank.
int common_blank_background(const CellLooks& looks, int from, int to);

struct ScrollChoice {
  int count = 0;       // rows 1..24 up by this many; 0: no scroll helps
  int background = 0;  // PC background of the rows brought in
};

// The scroll after which the fewest cells of the print window differ from
// `target`, when that is fewer than on `shown` as it stands; of equals the
// smallest. The rows brought in take the common blank background of the
// target's rows they become.
ScrollChoice best_scroll(const CellLooks& target, const CellLooks& shown);

}  // namespace terminal
