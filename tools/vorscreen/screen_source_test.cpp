// The screen source: what it draws, its error messages, and the round trips
// source -> image -> source and source -> image -> text.
#include "tools/vorscreen/screen_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/vorscreen/image_file.h"
#include "tools/vorscreen/screen_printer.h"
#include "tools/vorscreen/source_writer.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {
namespace {

TEST(ScreenSource, DrawsThePictureInTheColoursOfTheMap) {
  Screen screen = compile_source(
      "# a comment\n"
      "Y = yellow on blue   # the title\n"
      "r = light red, blinking\n"
      "default = white on black\n"
      "picture:\n"
      "|Hello ╔═╗\n"
      "|\n"
      "|  ☺ ░▒▓█ é\n"
      "colours:\n"
      "|YYYYY rrr\n");
  EXPECT_EQ(screen.character(1, 1), 'H');
  EXPECT_EQ(screen.character(1, 7), 0xC9);  // ╔
  EXPECT_EQ(screen.character(1, 9), 0xBB);  // ╗
  EXPECT_EQ(screen.character(3, 3), 0x01);  // ☺, the picture of byte 1
  EXPECT_EQ(screen.character(3, 5), 0xB0);  // ░
  EXPECT_EQ(screen.character(3, 10), 0x82);  // é
  EXPECT_EQ(screen.character(25, 80), ' ');
  EXPECT_EQ(screen.attribute(1, 1), 0x1E);
  EXPECT_EQ(screen.attribute(1, 6), 0x0F) << "a blank in the map is the default colour";
  EXPECT_EQ(screen.attribute(1, 7), 0x8C);
  EXPECT_EQ(screen.attribute(1, 10), 0x0F) << "past the end of a colour row";
  EXPECT_EQ(screen.attribute(2, 1), 0x0F) << "rows the map does not reach";
}

TEST(ScreenSource, ARowMayBeClosedByABarAfterColumnEighty) {
  std::string eighty(79, '-');
  Screen screen = compile_source("picture:\n|" + eighty + "||\n|a|\n");
  EXPECT_EQ(screen.character(1, 80), '|') << "the bar before the closing one is drawn";
  EXPECT_EQ(screen.character(2, 2), '|') << "a bar inside a short row is drawn too";
}

TEST(ScreenSource, CrLfLinesAndAByteOrderMarkAreRead) {
  Screen screen = compile_source("\xEF\xBB\xBFpicture:\r\n|ab\r\n");
  EXPECT_EQ(screen.character(1, 2), 'b');
  EXPECT_EQ(screen.character(1, 3), ' ');
}

TEST(ScreenSource, NamesLineColumnAndFaultOfABadSource) {
  struct Case {
    std::string source;
    int line;
    int column;
    std::string message;
  };
  const std::string eighty_one(81, 'x');
  const Case cases[] = {
      {"picture:\n|a€b\n", 2, 3, "'€' (U+20AC) has no glyph in the PC character set (code page 437)"},
      {"picture:\n|a\tb\n", 2, 3, "a tab has no fixed width on the screen; use spaces"},
      {"picture:\n|a\xff\n", 2, 3, "this is not UTF-8 text"},
      {"picture:\n|" + eighty_one + "\n", 2, 82,
       "the row is 81 columns wide; a screen has 80 (a '|' may close the row right after column 80)"},
      {"picture:\n|a\ncolours:\n|Q\n", 4, 2, "'Q' is not a colour key (define it with a line such as 'Q = yellow on blue')"},
      {"picture:\ncolours:\n| |b\n", 3, 3, "'|' is not a colour key"},
      {"Y = yellow on pink\npicture:\n", 1, 5, "'pink' is not a colour"},
      {"Y = blue on yellow\npicture:\n", 1, 5,
       "yellow cannot be a background; backgrounds are black, blue, green, cyan, red, magenta, brown, light grey"},
      {"Y = red\nY = blue\npicture:\n", 2, 1, "colour key 'Y' is already defined on line 1"},
      {"YY = red\npicture:\n", 1, 1,
       "'YY' cannot be a colour key; a key is one character other than a blank, '#', '|' and '=' (or the word 'default')"},
      {"|a\npicture:\n", 1, 1, "a row before any 'picture:' or 'colours:' line"},
      {"picture:\npicture:\n", 2, 1, "a second 'picture:' section; the first one began on line 1"},
      {"picture:\n  |indented\n", 2, 3,
       "not understood: rows begin with '|' in the first column, colour keys read like 'Y = yellow on blue', and the "
       "sections begin with 'picture:' and 'colours:'"},
      {"colours:\n", 0, 0, "there is no 'picture:' section"},
  };
  for (const Case& c : cases) {
    try {
      compile_source(c.source);
      ADD_FAILURE() << "no error for: " << c.source;
    } catch (const SourceError& error) {
      EXPECT_EQ(error.line, c.line) << c.source;
      EXPECT_EQ(error.column, c.column) << c.source;
      EXPECT_EQ(std::string(error.what()), c.message) << c.source;
    }
  }
}

TEST(ScreenSource, RefusesAPictureOfMoreThanTwentyFiveRows) {
  std::string source = "picture:\n";
  for (int row = 1; row <= 26; ++row) source += "|row\n";
  try {
    compile_source(source);
    FAIL();
  } catch (const SourceError& error) {
    EXPECT_EQ(error.line, 27);
    EXPECT_STREQ(error.what(), "the picture has more than 25 rows");
  }
}

// Every glyph but byte 0 (which shows as a blank and comes back as one) in
// many colours.
Screen busy_screen() {
  Screen screen = blank_screen();
  for (int i = 0; i < terminal::kCellBytes / 2; ++i) {
    screen.cells[i * 2] = static_cast<std::uint8_t>(i % 255 + 1);
    screen.cells[i * 2 + 1] = static_cast<std::uint8_t>((i / 7) % 80);
  }
  return screen;
}

TEST(ScreenSource, WrittenSourceCompilesBackToTheSameScreen) {
  Screen screen = busy_screen();
  EXPECT_EQ(compile_source(write_source(screen, "busy.bsv")), screen);
  Screen plain = blank_screen();
  plain.character(13, 40) = '|';
  EXPECT_EQ(compile_source(write_source(plain, "plain.bsv")), plain);
}

TEST(ScreenSource, ThereAndBackThroughAnImageAndText) {
  const std::string picture =
      "|╔═══════╗\n"
      "|║ Hallo ║  ☼ ♪ ñ\n"
      "|╚═══════╝\n";
  Screen screen = compile_source("picture:\n" + picture);
  Placement loaded = place_image(whole_screen_image(screen), Screen{});
  ASSERT_TRUE(loaded.complete);
  EXPECT_EQ(loaded.screen, screen);

  std::string expected_text;
  std::istringstream rows(picture);
  for (std::string row; std::getline(rows, row);) expected_text += row.substr(1) + "\n";
  expected_text += std::string(kRows - 3, '\n');
  EXPECT_EQ(screen_as_text(loaded.screen), expected_text);
}

TEST(ScreenSource, WriterRefusesMoreColoursThanThereAreKeys) {
  Screen screen = blank_screen();
  for (int i = 0; i < 200; ++i) screen.cells[i * 2 + 1] = static_cast<std::uint8_t>(i);
  EXPECT_THROW(write_source(screen, "many.bsv"), ToolError);
}

std::string demo_source(const std::string& name) {
  std::ifstream in(std::string(DEMO_SCREEN_SOURCES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool row_is_blank(const Screen& screen, int row) {
  for (int column = 1; column <= kColumns; ++column) {
    if (screen.character(row, column) != ' ' || screen.attribute(row, column) != kDefaultAttribute) return false;
  }
  return true;
}

// The programs print on these rows in light grey on black; anything of the
// image there would stand between and behind their texts.
TEST(DemoScreens, LeaveTheRowsOfThePromptsAndTheListBlank) {
  struct Case {
    const char* name;
    int first_free;
    int last_free;
  };
  for (const Case& c : {Case{"EntrFrNL.txt", 13, 17}, Case{"EntrFrUK.txt", 13, 17}, Case{"FileHead.txt", 10, 24}}) {
    Screen screen = compile_source(demo_source(c.name));
    for (int row = c.first_free; row <= c.last_free; ++row) EXPECT_TRUE(row_is_blank(screen, row)) << c.name << " row " << row;
    EXPECT_FALSE(row_is_blank(screen, 1)) << c.name << " has its frame";
  }
}

}  // namespace
}  // namespace vorscreen
