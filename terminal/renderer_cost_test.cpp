// Byte-count guard for the scroll of the print window on a list page: one
// more request line printed at the bottom moves rows 1 to 24 up a row while
// the status line on row 25 stays. The bound sits a little above the count
// measured when it was set; and the scroll may cost only a little more than
// drawing the new row alone would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "terminal/renderer.h"
#include "tests/doubles/test_canvas.h"

namespace terminal {
namespace {

using host::testing::Canvas;

std::string request_line(int n) {
  return " Caller " + std::to_string(10000 + n) + " - FILE" + std::to_string(1000 + n) + ".ZIP -> Part " +
         std::to_string(n) + " of the weekly upload";
}

// A full page of the list: a framed header, twelve lines from row 10, the
// continue prompt on row 23, the cursor (hidden) on row 24, a status line.
Canvas list_page() {
  Canvas page;
  page.fill(' ', 0x07);
  page.put(1, 1, 0xC9, 0x1B);
  page.put(1, kColumns, 0xBB, 0x1B);
  for (int column = 2; column < kColumns; ++column) page.put(1, column, 0xCD, 0x1B);
  for (int row = 2; row <= 7; ++row) {
    page.fill_row(row, ' ', 0x1B);
    page.put(row, 1, 0xBA, 0x1B);
    page.put(row, kColumns, 0xBA, 0x1B);
  }
  page.text(3, 10, "File requests", 0x1E);
  for (int column = 1; column <= kColumns; ++column) page.put(8, column, 0xCD, 0x1B);
  page.text(9, 2, "Mailbox - File -> Description", 0x0B);
  for (int n = 1; n <= 12; ++n) page.text(9 + n, 1, request_line(n), 0x07);
  page.text(23, 1, " Hit enter to continue", 0x0F);
  page.fill_row(25, ' ', 0x70);
  page.text(25, 2, "Test BBS  file requests", 0x70);
  page.frame.cursor_row = 24;
  page.frame.cursor_column = 1;
  return page;
}

// What `after` costs once the terminal shows `before`.
std::size_t cost(TerminalProfile profile, const Frame& before, const Frame& after) {
  Renderer renderer(profile);
  renderer.start();
  std::string bytes;
  renderer.render(before, bytes);
  bytes.clear();
  renderer.render(after, bytes);
  return bytes.size();
}

struct Case {
  const char* name;
  TerminalProfile profile;
  std::size_t bound;
  std::size_t overhead;  // the scroll's bytes beyond the new row's, below this; 0: no scroll
};

// Measured when set: 89 bytes for UTF-8, which deletes and inserts a line;
// 92 for an ANSI-BBS client whose sysop allows the scroll region (CSI M may
// be music there), which is set, fed a line feed and reset; 680 for the
// plain ANSI-BBS set, which knows neither, so the 24 rows are redrawn.
const Case kCases[] = {
    {"Utf8", {Encoding::Utf8, false}, 92, 16},
    {"Cp437ScrollRegion", ansi_bbs_profile("csr"), 95, 24},
    {"Cp437", ansi_bbs_profile(""), 700, 0},
};

void PrintTo(const Case& kind, std::ostream* out) { *out << kind.name; }

class ScrollCost : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Terminals, ScrollCost, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ScrollCost, OneMoreLineAtTheBottomOfAListPage) {
  const Case& kind = GetParam();
  Canvas page = list_page();
  Canvas scrolled = page;
  scrolled.text(24, 1, request_line(13), 0x07);
  scrolled.scroll(1, 0x07);
  // The same screen with the new line's row still blank: the row alone.
  Canvas without_row = scrolled;
  without_row.fill_row(23, ' ', 0x07);

  std::size_t scroll_bytes = cost(kind.profile, page.frame, scrolled.frame);
  EXPECT_LE(scroll_bytes, kind.bound);
  if (kind.overhead > 0) {
    EXPECT_LT(scroll_bytes, cost(kind.profile, without_row.frame, scrolled.frame) + kind.overhead);
  }
}

}  // namespace
}  // namespace terminal
