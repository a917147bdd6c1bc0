// The same printing in each display mode: one text screen, and what each
// mode hands the host of it.
#include "console/display_output.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "console/test_support.h"

namespace console {
namespace {

TEST(DisplayOutputs, EachModeHandsTheHostItsOwnFormOfOnePrinting) {
  struct Case {
    const char* what;
    bool output_terminal;
    bool text_only;
    std::string bytes;
    int beeps;
    int frames;
  };
  const std::string xs(75, 'x');
  // A bell rung by put_text; a text too long for the row's rest, which
  // starts on a new row of the screen in every mode but is a line end only
  // on a terminal of text lines.
  const Case kCases[] = {
      {"full screen", true, false, "", 1, 1},
      {"text only", true, true, xs + "\r\ntoo long\r\n", 1, 0},
      {"plain", false, false, xs + "\atoo long\r\n", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host::FakeHost host(true, c.output_terminal);
    host.text_only_terminal = c.text_only;
    Console console(host, testing::kTestIdentity, {}, {});
    put_text(console, xs + "\a");
    print_line(console, "too long");
    refresh_display(console);
    EXPECT_EQ(host.plain_output, c.bytes);
    EXPECT_EQ(host.beeps, c.beeps);
    EXPECT_EQ(host.frames_drawn, c.frames);
    EXPECT_EQ(testing::row_text(console.screen, 1), xs + "     ");
    EXPECT_EQ(testing::row_text(console.screen, 2).substr(0, 9), "too long ");
    EXPECT_EQ(console.screen.row, 3);
  }
}

}  // namespace
}  // namespace console
