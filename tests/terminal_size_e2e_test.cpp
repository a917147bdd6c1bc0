// The programs on terminals of other sizes than the PC's 80 x 25: 80 x 24
// shows the print window whole, 132 x 43 the screen at its top left with
// nothing beyond it touched, 60 x 20 the part around the cursor; and a
// terminal resized in the middle of the form is drawn again in full.
#include <gtest/gtest.h>

#include <string>

#include "terminal/cp437.h"
#include "tests/form_fixture.h"
#include "tests/list_fixtures.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

const std::string kFilePrompt = " File Name: ";
const std::string kDescriptionPrompt = " Description: ";
const std::string kMailboxPrompt = " Mailbox-name: ";
const std::string kPlaced = " Your file-request has been placed in the BBS";

// Which frame cell a terminal cell shows: the frame's view on the terminal
// starts at frame row `top`, column `left`.
struct View {
  int top = 1;
  int left = 1;
  int row_13_written_to = kBlankColumns;  // a long answer runs on past the blank part
};

// The terminal shows the form image in its colours wherever the form has
// not written (rows 1 to 12 and 18 to 25, and columns 51 to 80 beside the
// fields), within the part of the screen it shows; and nothing at all
// beyond the 80 x 25 screen.
testing::AssertionResult shows_the_image(const TerminalHarness& terminal, View view) {
  TerminalSize size = terminal.size();
  for (int row = 1; row <= size.rows; ++row) {
    for (int column = 1; column <= size.columns; ++column) {
      int frame_row = row + view.top - 1;
      int frame_column = column + view.left - 1;
      ScreenCell shown = terminal.cell(row, column);
      std::string where = "row " + std::to_string(row) + ", column " + std::to_string(column);
      if (frame_row > terminal::kRows || frame_column > terminal::kColumns) {
        if (shown.character != U' ' || shown.background != kNoPcColour) {
          return testing::AssertionFailure() << where << " lies beyond the screen and was drawn on\n"
                                             << terminal.screen_text();
        }
        continue;
      }
      bool written = frame_row >= 13 && frame_row <= 17 &&
                     frame_column <= (frame_row == 13 ? view.row_13_written_to : kBlankColumns);
      if (written) continue;
      ImageCell image = form_image_cell(FormLanguage::English, frame_row, frame_column);
      bool same = shown.character == terminal::cp437_glyph(image.character) &&
                  shown.background == ((image.attribute >> 4) & 7) &&
                  (image.character == ' ' || shown.foreground == (image.attribute & 15));
      if (!same) {
        return testing::AssertionFailure() << where << " does not show the image's row " << frame_row << ", column "
                                           << frame_column << "\n"
                                           << terminal.screen_text();
      }
    }
  }
  return testing::AssertionSuccess();
}

// Waits for the field whose prompt starts row `row` of the terminal.
bool field_waits(TerminalHarness& terminal, const std::string& prompt, int row, int cursor_column) {
  return terminal.wait_until([&] {
    CursorState cursor = terminal.cursor();
    return terminal.row_utf8(row).starts_with(prompt) && cursor.visible && cursor.row == row &&
           cursor.column == cursor_column;
  });
}

struct Size {
  const char* name;
  TerminalSize size;
};
void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }

class FormOnTerminalOfSize : public testing::TestWithParam<Size> {
 protected:
  FormHome home;
};

// The whole form placed: the image where the terminal has room for it, the
// prompts and answers on rows 13 to 15 and the result on row 17.
TEST_P(FormOnTerminalOfSize, PlacesTheRequestWithTheScreenInView) {
  TerminalOptions options;
  options.size = GetParam().size;
  TerminalHarness terminal(home.vorlinde(FormLanguage::English), options);
  int prompt_end = static_cast<int>(kFilePrompt.size()) + 1;
  ASSERT_TRUE(field_waits(terminal, kFilePrompt, 13, prompt_end)) << terminal.screen_text();
  EXPECT_TRUE(shows_the_image(terminal, {}));

  ASSERT_TRUE(terminal.send("game.zip\r"));
  ASSERT_TRUE(field_waits(terminal, kDescriptionPrompt, 14, static_cast<int>(kDescriptionPrompt.size()) + 1))
      << terminal.screen_text();
  ASSERT_TRUE(terminal.send("fun\rjohn\r"));
  ASSERT_TRUE(terminal.wait_for_text(kPlaced)) << terminal.screen_text();
  EXPECT_EQ(row_start(terminal, 13), kFilePrompt + "game.zip");
  EXPECT_EQ(row_start(terminal, 15), kMailboxPrompt + "john");
  EXPECT_EQ(row_start(terminal, 17, std::min(kBlankColumns, GetParam().size.columns)),
            kPlaced.substr(0, static_cast<std::size_t>(std::min(kBlankColumns, GetParam().size.columns))));
  EXPECT_TRUE(shows_the_image(terminal, {}));
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormOnTerminalOfSize,
                         testing::Values(Size{"Rows24", {24, 80}}, Size{"Rows25", {25, 80}},
                                         Size{"Rows43Columns132", {43, 132}}, Size{"Rows20Columns60", {20, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

// On 60 columns a name typed past the right edge moves the view on by half
// the terminal's width, as far as the screen's column 80 goes: the typed end
// and the cursor stay in sight.
TEST(FormOnNarrowTerminal, TheViewFollowsTypingPastTheRightEdge) {
  FormHome home;
  TerminalOptions options;
  options.size = {20, 60};
  TerminalHarness terminal(home.vorlinde(FormLanguage::English), options);
  ASSERT_TRUE(field_waits(terminal, kFilePrompt, 13, static_cast<int>(kFilePrompt.size()) + 1));
  std::string name(60, 'n');
  name.back() = 'Z';
  ASSERT_TRUE(terminal.send(name));
  // The cursor stands on screen column 73, so columns 21 to 80 are shown.
  ASSERT_TRUE(terminal.wait_until([&] {
    CursorState cursor = terminal.cursor();
    return cursor.visible && cursor.row == 13 && cursor.column == 73 - 20;
  })) << terminal.screen_text();
  EXPECT_EQ(terminal.row_utf8(13).substr(0, 52), std::string(51, 'n') + "Z");
  EXPECT_TRUE(shows_the_image(terminal, {1, 21, 72}));
}

// A resize in the middle of the form: each new size gets the whole screen
// again, drawn for it, and the form goes on where it was.
TEST(FormOnResizedTerminal, EachSizeGetsTheWholeScreenDrawnAgain) {
  FormHome home;
  TerminalHarness terminal(home.vorlinde(FormLanguage::English));
  ASSERT_TRUE(field_waits(terminal, kFilePrompt, 13, static_cast<int>(kFilePrompt.size()) + 1));
  ASSERT_TRUE(terminal.send("game"));
  ASSERT_TRUE(terminal.wait_until([&] { return terminal.cursor().column == 17; }));

  for (TerminalSize size : {TerminalSize{24, 80}, TerminalSize{43, 132}, TerminalSize{20, 60}, TerminalSize{25, 80}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    std::size_t before = terminal.output().size();
    terminal.resize(size);
    // Drawn again from a cleared screen, then waiting in the field once more.
    ASSERT_TRUE(terminal.wait_until([&] {
      return terminal.output().find("\x1b[2J", before) != std::string::npos && terminal.cursor().visible &&
             terminal.cursor().row == 13 && terminal.cursor().column == 17;
    })) << terminal.screen_text();
    EXPECT_EQ(row_start(terminal, 13), kFilePrompt + "game");
    EXPECT_TRUE(shows_the_image(terminal, {}));
  }
  ASSERT_TRUE(terminal.send(".zip\rfun\rjohn\r"));
  ASSERT_TRUE(terminal.wait_for_text(kPlaced)) << terminal.screen_text();
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
}

// The list on 20 rows: the page's end, its prompt and the cursor below it
// are in view, so the caller sees when to press Enter.
TEST(ListOnShortTerminal, EveryContinuePromptIsInView) {
  fixtures::BbsHome home;
  std::vector<std::string> lines;
  for (int n = 1; n <= 13; ++n) lines.push_back("Request " + std::to_string(n));
  home.write_requests(lines);
  TerminalOptions options;
  options.size = {20, 60};
  TerminalHarness terminal(fixtures::run_in(home, VORLESK_PATH), options);
  // Rows 5 to 24 of the screen: line 12 on screen row 21, the prompt on 23.
  ASSERT_TRUE(terminal.wait_until([&] {
    return trim_right(terminal.row_utf8(17)) == " Request 12" && trim_right(terminal.row_utf8(19)) == " Hit enter to continue";
  })) << terminal.screen_text();
  ASSERT_TRUE(terminal.send("\r"));
  // The next page starts on a fresh header again: rows 1 to 20.
  ASSERT_TRUE(terminal.wait_until([&] {
    return trim_right(terminal.row_utf8(10)) == " Request 13" && trim_right(terminal.row_utf8(12)) == " Hit enter to continue";
  })) << terminal.screen_text();
  EXPECT_EQ(trim_right(terminal.row_utf8(1)), fixtures::header_row(1).substr(0, 60));
  ASSERT_TRUE(terminal.send("\r"));
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
}

}  // namespace
}  // namespace e2e
