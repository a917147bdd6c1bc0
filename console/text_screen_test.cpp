#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "console/test_support.h"

namespace console {
namespace {

using testing::row_text;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TextScreen blank_screen() {
  TextScreen screen;
  blank_rows(screen, 1, kScreenRows);
  return screen;
}

// print_line as the screen service does it, on the model alone.
void print(TextScreen& screen, std::string_view text) {
  if (needs_new_row(screen, text.size())) new_line(screen);
  write_text(screen, text, ControlCodes::Obeyed);
  new_line(screen);
}

TEST(PrintLine, EightyCharactersFillOneRowWithoutAnEmptyRowAfter) {
  TextScreen screen = blank_screen();
  print(screen, std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(screen.row, 2);
  EXPECT_EQ(screen.column, 1);
}

TEST(PrintLine, EightyOneCharactersWrapOnce) {
  TextScreen screen = blank_screen();
  print(screen, std::string(81, 'x'));
  EXPECT_EQ(row_text(screen, 2), "x" + blanks(79));
  EXPECT_EQ(screen.row, 3);
}

TEST(PrintLine, FitTestStartsATextThatDoesNotFitOnTheNextRow) {
  TextScreen screen = blank_screen();
  screen.row = 5;
  screen.column = 60;
  print(screen, std::string(30, 'a'));
  EXPECT_EQ(row_text(screen, 5), blanks(80));
  EXPECT_EQ(row_text(screen, 6), std::string(30, 'a') + blanks(50));
  EXPECT_EQ(screen.row, 7);

  screen.row = 10;
  screen.column = 51;  // exactly fits: columns 51..80
  print(screen, std::string(30, 'b'));
  EXPECT_EQ(row_text(screen, 10), blanks(50) + std::string(30, 'b'));
  EXPECT_EQ(screen.row, 11);
  EXPECT_EQ(screen.column, 1);
}

TEST(PrintLine, FitTestCountsControlCodesToo) {
  TextScreen screen = blank_screen();
  screen.column = 78;
  print(screen, "a\a\a\a");  // four bytes do not fit in the three columns left
  EXPECT_EQ(screen.character_at(2, 1), 'a');
}

TEST(PrintLine, OnRow24TheWindowScrollsAndRow25StaysPut) {
  TextScreen screen = blank_screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.row = row;
    screen.column = 1;
    write_text(screen, "row" + std::to_string(row), ControlCodes::Drawn);
  }
  screen.attribute = 0x1F;
  screen.row = 24;
  screen.column = 1;
  print(screen, "new");
  EXPECT_EQ(row_text(screen, 1).substr(0, 4), "row2");
  EXPECT_EQ(row_text(screen, 23).substr(0, 3), "new");
  EXPECT_EQ(row_text(screen, 24), blanks(80));
  EXPECT_EQ(screen.attribute_at(24, 1), 0x1F);  // the new row has the current attribute
  EXPECT_EQ(row_text(screen, 25).substr(0, 5), "row25");
  EXPECT_EQ(screen.row, 24);
  EXPECT_EQ(screen.column, 1);
}

TEST(PrintLine, OnRow25TheTextStaysThereAndTheCursorGoesToRow24) {
  TextScreen screen = blank_screen();
  screen.row = 25;
  screen.column = 1;
  screen.row = 24;
  write_text(screen, "above", ControlCodes::Drawn);
  screen.row = 25;
  screen.column = 1;
  print(screen, "bottom");
  EXPECT_EQ(row_text(screen, 25).substr(0, 6), "bottom");
  EXPECT_EQ(row_text(screen, 23).substr(0, 5), "above");  // the window scrolled once
  EXPECT_EQ(screen.row, 24);
}

TEST(PutText, WrapPendingAtColumn81UntilTheNextCharacter) {
  TextScreen screen = blank_screen();
  screen.column = 80;
  write_text(screen, "a", ControlCodes::Obeyed);
  EXPECT_EQ(screen.column, kWrapPending);
  EXPECT_EQ(screen.row, 1);
  write_text(screen, "b", ControlCodes::Obeyed);
  EXPECT_EQ(screen.character_at(2, 1), 'b');
  EXPECT_EQ(screen.column, 2);
}

struct ControlCase {
  const char* name;
  int row, column;       // cursor before
  std::string text;
  int want_row, want_column;
};

// Each control code's cursor movement, at the edges that matter.
const ControlCase kControlCases[] = {
    {"CR is a line end", 3, 10, "\r", 4, 1},
    {"LF is a line end", 3, 10, "\n", 4, 1},
    {"CR LF gives two line ends", 3, 10, "\r\n", 5, 1},
    {"11 homes", 7, 30, "\x0b", 1, 1},
    {"12 homes", 7, 30, "\x0c", 1, 1},
    {"28 moves right", 5, 10, "\x1c", 5, 11},
    {"28 from column 80 to the next row", 5, 80, "\x1c", 6, 1},
    {"28 from column 81 to the next row", 5, 81, "\x1c", 6, 1},
    {"28 stays on row 24", 24, 80, "\x1c", 24, 80},
    {"28 stays on row 25", 25, 80, "\x1c", 25, 80},
    {"29 moves left", 5, 10, "\x1d", 5, 9},
    {"29 from column 1 to the row above", 5, 1, "\x1d", 4, 80},
    {"29 stays on row 1", 1, 1, "\x1d", 1, 1},
    {"29 stays on row 25", 25, 1, "\x1d", 25, 1},
    {"30 moves up", 5, 10, "\x1e", 4, 10},
    {"30 stays on row 1", 1, 10, "\x1e", 1, 10},
    {"30 stays on row 25", 25, 10, "\x1e", 25, 10},
    {"31 moves down", 5, 10, "\x1f", 6, 10},
    {"31 stays on row 24", 24, 10, "\x1f", 24, 10},
    {"7 rings and stays", 5, 10, "\a", 5, 10},
    {"tab at column 1 goes to 9", 2, 1, "\t", 2, 9},
    {"tab at column 9 goes to 17", 2, 9, "\t", 2, 17},
    {"tab at column 80 leaves the wrap pending", 2, 80, "\t", 2, 81},
    {"byte 8 is drawn, no backspace", 2, 5, "\b", 2, 6},
    {"ESC is drawn", 2, 5, "\x1b", 2, 6},
};

TEST(PutText, ControlCodesMoveTheCursor) {
  for (const ControlCase& row : kControlCases) {
    TextScreen screen = blank_screen();
    screen.row = row.row;
    screen.column = row.column;
    write_text(screen, row.text, ControlCodes::Obeyed);
    EXPECT_EQ(screen.row, row.want_row) << row.name;
    EXPECT_EQ(screen.column, row.want_column) << row.name;
  }
}

TEST(PutText, TabDrawsBlanksAndTwelveBlanksTheWindowOnly) {
  TextScreen screen = blank_screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.row = row;
    screen.column = 1;
    write_text(screen, std::string(80, '#'), ControlCodes::Drawn);
  }
  screen.row = 3;
  screen.column = 1;
  write_text(screen, "\t", ControlCodes::Obeyed);
  EXPECT_EQ(row_text(screen, 3).substr(0, 9), blanks(8) + "#");
  write_text(screen, "\x0c", ControlCodes::Obeyed);
  EXPECT_EQ(row_text(screen, 24), blanks(80));
  EXPECT_EQ(row_text(screen, 25), std::string(80, '#'));
}

TEST(PutText, DrawnControlCodesBecomeGlyphs) {
  TextScreen screen = blank_screen();
  int bells = write_text(screen, "\a\r\n\x1b", ControlCodes::Drawn);
  EXPECT_EQ(bells, 0);
  EXPECT_EQ(row_text(screen, 1).substr(0, 4), "\a\r\n\x1b");
  EXPECT_EQ(screen.column, 5);
  EXPECT_EQ(write_text(screen, "\a\a", ControlCodes::Obeyed), 2);
}

// The screen services' argument errors (error 5) and their effects.
TEST(ScreenServices, ArgumentErrorsAreIllegalFunctionCall) {
  using Call = void (*)(Console&);
  const std::pair<const char*, Call> errors[] = {
      {"locate row 26", [](Console& c) { locate(c, 26, 1); }},
      {"locate row 0", [](Console& c) { locate(c, 0, 1); }},
      {"locate column 0", [](Console& c) { locate(c, 1, 0); }},
      {"locate column 81", [](Console& c) { locate(c, 1, 81); }},
      {"locate 256", [](Console& c) { locate(c, 256, std::nullopt); }},
      {"locate -1", [](Console& c) { locate(c, std::nullopt, -1); }},
      {"clear_screen 3", [](Console& c) { clear_screen(c, 3); }},
      {"clear_screen -1", [](Console& c) { clear_screen(c, -1); }},
      {"set_color nothing", [](Console& c) { set_color(c, std::nullopt); }},
      {"set_color fg 32", [](Console& c) { set_color(c, 32); }},
      {"set_color bg 16", [](Console& c) { set_color(c, 7, 16); }},
      {"set_color border 16", [](Console& c) { set_color(c, 7, 0, 16); }},
      {"set_color 256", [](Console& c) { set_color(c, std::nullopt, 256); }},
      {"set_color -1", [](Console& c) { set_color(c, -1); }},
  };
  for (const auto& [name, call] : errors) {
    host::FakeHost host;
    auto result = testing::run_logic(host, [call](Console& c) { call(c); });
    EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Error) << name;
    EXPECT_EQ(result.ending.error_number, 5) << name;
    EXPECT_EQ(result.exit_code, 0) << name;
  }
}

TEST(ScreenServices, ColoursAndCursorPlacement) {
  host::FakeHost host;
  auto result = testing::run_logic(host, [](Console& c) {
    set_color(c, 7);
    set_color(c, 15);
    EXPECT_EQ(c.screen.attribute, 15);  // background still 0
    set_color(c, 20, 9);
    EXPECT_EQ(c.screen.attribute, 128 + 16 + 4);  // blink, background 9 mod 8, foreground 4
    set_color(c, std::nullopt, 2);
    EXPECT_EQ(c.screen.attribute, 128 + 32 + 4);
    locate(c, 25, 1);  // row 25 is accepted
    EXPECT_EQ(c.screen.row, 25);
    locate(c, 3, std::nullopt);
    EXPECT_EQ(c.screen.row, 3);
    EXPECT_EQ(c.screen.column, 1);
    clear_screen(c, 1);  // does nothing
    EXPECT_EQ(c.screen.row, 3);
    end_program(c);
  });
  EXPECT_EQ(result.ending.kind, ProgramEnding::Kind::Normal);
}

TEST(ScreenServices, ClearScreenTwoLeavesRow25) {
  host::FakeHost host;
  testing::run_logic(host, [](Console& c) {
    locate(c, 25, 1);
    put_text(c, "status");
    clear_screen(c, 2);
    EXPECT_EQ(row_text(c.screen, 25).substr(0, 6), "status");
    EXPECT_EQ(c.screen.row, 1);
    clear_screen(c, 0);
    EXPECT_EQ(row_text(c.screen, 25), blanks(80));
    end_program(c);
  });
}

TEST(ScreenServices, PlainModeWritesTheTextAndCrLf) {
  host::FakeHost host(false, false);
  testing::run_logic(host, [](Console& c) {
    print_line(c, "one");
    put_text(c, "two");
    print_line(c, "");
    end_program(c);
  });
  EXPECT_EQ(host.plain_output, "one\r\ntwo\r\n");
  EXPECT_EQ(host.frames_drawn, 0);
}

}  // namespace
}  // namespace console
