// Which part of the frame each terminal size shows, for the cursor where
// the programs leave it.
#include "terminal/render_view.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// The cursor is given in frame coordinates. The last four fields are the expected view, and the
// table fills them by position, so their order matters.
struct Case {
  const char* what;
  TerminalSize size;
  int cursor_row, cursor_column;
  int top, left, rows, columns;
};

// Worked example: 30 columns move in steps of 15, so column 46 needs (46 - 30 + 14) / 15 = 2 steps
// and left is 31. Column 80 needs 4 steps, which would give 61, but the frame's edge holds left at
// 80 - 30 + 1 = 51.
const Case kCases[] = {
    {"the PC's own size", {25, 80}, 25, 80, 1, 1, 25, 80},
    {"larger: the frame at the top left", {43, 132}, 25, 80, 1, 1, 25, 80},
    {"24 rows: the print window, row 25 left out", {24, 80}, 24, 1, 1, 1, 24, 80},
    {"24 rows, cursor on row 25: still rows 1 to 24", {24, 80}, 25, 1, 1, 1, 24, 80},
    {"20 rows, cursor among them: from row 1", {20, 80}, 20, 1, 1, 1, 20, 80},
    {"20 rows, cursor below: the rows ending with its row", {20, 80}, 23, 1, 4, 1, 20, 80},
    {"20 rows, cursor on row 25: as on row 24", {20, 80}, 25, 1, 5, 1, 20, 80},
    {"60 columns, cursor among them", {20, 60}, 13, 60, 1, 1, 20, 60},
    {"60 columns, cursor past them: half a width on", {20, 60}, 13, 61, 1, 21, 20, 60},
    {"30 columns: steps of 15, as far as column 80", {25, 30}, 1, 46, 1, 31, 25, 30},
    {"30 columns, cursor at 80: the last 30", {25, 30}, 1, 80, 1, 51, 25, 30},
    {"a terminal of one cell", {1, 1}, 24, 80, 24, 80, 1, 1},
};

TEST(ScreenView, FollowsTheTerminalSizeAndTheCursor) {
  for (const Case& c : kCases) {
    // Names the failing row of the table; the EXPECTs let the remaining fields and cases run on.
    SCOPED_TRACE(c.what);
    ScreenView view = view_of(c.size, c.cursor_row, c.cursor_column);
    EXPECT_EQ(view.top, c.top);
    EXPECT_EQ(view.left, c.left);
    EXPECT_EQ(view.rows, c.rows);
    EXPECT_EQ(view.columns, c.columns);
  }
}

}  // namespace
}  // namespace terminal
