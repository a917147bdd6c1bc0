// Checking screen images and placing them as the programs do.
#include "tools/vorscreen/image_check.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/vorscreen/image_file.h"

namespace vorscreen {
namespace {

std::string image(console::ScreenImageHeader header, std::size_t data_bytes) {
  std::string file = console::screen_image_header_bytes(header);
  for (std::size_t i = 0; i < data_bytes; ++i) file += static_cast<char>(i % 2 == 0 ? 'A' + i / 2 % 26 : 0x1F);
  return file;
}

TEST(ImageFile, WholeScreenImageHasTheHeaderAndAllCells) {
  Screen screen = blank_screen();
  screen.character(25, 80) = 'z';
  std::string file = whole_screen_image(screen);
  ASSERT_EQ(file.size(), 4007u);
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  EXPECT_EQ(file[4005], 'z');
}

TEST(ImageFile, PlacesDataAtTheOffsetWhateverTheSegment) {
  Screen before = blank_screen();
  Placement row_two = place_image(image({0xFD, 0xB000, 160, 160}, 160), before);
  EXPECT_TRUE(row_two.complete);
  EXPECT_EQ(row_two.screen.character(2, 1), 'A');
  EXPECT_EQ(row_two.screen.attribute(2, 80), 0x1F);
  EXPECT_EQ(row_two.screen.character(1, 80), ' ');
  EXPECT_EQ(row_two.screen.character(3, 1), ' ');

  Placement past_the_end = place_image(image({0xFD, 0xB800, 3990, 20}, 20), before);
  EXPECT_TRUE(past_the_end.complete);
  EXPECT_EQ(past_the_end.screen.character(25, 76), 'A');
}

TEST(ImageFile, AShortImagePlacesWhatItHolds) {
  Placement placement = place_image(image({}, 2000), blank_screen());
  EXPECT_FALSE(placement.complete);
  EXPECT_EQ(placement.screen.attribute(13, 40), 0x1F);
  EXPECT_EQ(placement.screen.attribute(13, 41), kDefaultAttribute);
  EXPECT_FALSE(place_image("\xFD\x00", blank_screen()).complete);
}

struct CheckCase {
  std::string file;
  bool loads;
  std::vector<std::string> says;  // lines or parts of lines the report holds
};

TEST(ImageCheck, SaysWhatTheProgramsShowAndWhereTheyFail) {
  const CheckCase cases[] = {
      {image({}, 4000), true,
       {"x.bsv: screen image of 4007 bytes\n", "  identification byte: 0xFD\n",
        "  segment: 0xB800 (the colour text screen)\n", "  offset: 0 (row 1, column 1)\n", "  data length: 4000 bytes\n",
        "  the programs show: rows 1 to 25, the whole screen\n", "  result: the programs load this image\n"}},
      {image({}, 2000), false,
       {"  error: the header announces 4000 data bytes, but only 2000 follow it\n",
        "  the programs show: row 1, column 1 to row 13, column 40 (1000 cells), and then stop with the run-time error "
        "\"Bad file mode\"\n",
        "  the rest of the screen keeps what it showed before\n",
        "  result: the programs cannot load this image\n"}},
      {std::string("\xFD\x00\xB8", 3), false,
       {"x.bsv: 3 bytes, too short for the 7-byte header of a screen image\n",
        "  error: the programs stop with the run-time error \"Bad file mode\" and show nothing of it\n"}},
      {image({0x00, 0xB000, 160, 160}, 160), true,
       {"  identification byte: 0x00 (not 0xFD; the programs do not look at it)\n",
        "  segment: 0xB000 (not the colour text screen, 0xB800; the programs put the data on the text screen at the "
        "offset all the same)\n",
        "  offset: 160 (row 2, column 1)\n",
        "  the programs show: row 2\n", "  the rest of the screen keeps what it showed before\n"}},
      {image({0xFD, 0xB800, 3900, 200}, 200), true,
       {"  warning: the data run to byte 4100, past the screen's 4000; the programs do not show the last 100\n",
        "  the programs show: row 25, column 31 to row 25, column 80 (50 cells)"}},
      {image({0xFD, 0xB800, 4000, 10}, 10), true, {"  offset: 4000 (past the end of the screen's 4000 bytes)\n",
                                                  "  the programs show: nothing: the data start past the end of the screen\n"}},
      {image({0xFD, 0xB800, 1, 4}, 4), true,
       {"  offset: 1 (the colour byte of row 1, column 1)\n",
        "  warning: the offset is odd, so every character byte lands in a colour place and every colour byte in a "
        "character place\n"}},
      {image({0xFD, 0xB800, 0, 3}, 3), true,
       {"  note: the data length is odd: the last cell gets its character and keeps the colour it had\n"}},
      {image({}, 4000) + "junk", true, {"  note: 4 bytes follow the data; the programs ignore them\n"}},
      {image({0xFD, 0xB800, 0, 0}, 0), true,
       {"  the programs show: nothing: with a data length of 0 the screen stays as it was\n"}},
  };
  for (const CheckCase& c : cases) {
    CheckReport report = check_image("x.bsv", c.file);
    EXPECT_EQ(report.loads, c.loads) << report.text;
    for (const std::string& part : c.says) EXPECT_NE(report.text.find(part), std::string::npos) << part << "\nin:\n" << report.text;
  }
}

// A whole screen with `text` at column `column` of each of `rows`.
std::string image_with_text(std::initializer_list<int> rows, int column, const std::string& text) {
  Screen screen = blank_screen();
  for (int row : rows) {
    for (std::size_t i = 0; i < text.size(); ++i) screen.character(row, column + static_cast<int>(i)) = text[i];
  }
  return whole_screen_image(screen);
}

struct RowsCase {
  std::string name;
  std::string file;
  std::vector<std::string> warnings;  // every warning line, in order
  const char* why;
};

TEST(ImageCheck, WarnsOfTextOnTheRowsTheProgramsPrintOn) {
  const RowsCase cases[] = {
      {"screens/EntrFrUK.bsv", image_with_text({12, 13, 16, 17, 18}, 5, "Name"),
       {"  warning: row 13 has text in columns 5 to 8, where vorlinde asks for the file name\n",
        "  warning: row 17 has text in columns 5 to 8, where vorlinde says whether the request was placed\n"},
       "the question rows and the result row; not the empty line between them"},
      {"entrfrnl.BSV", image_with_text({14, 15}, 80, "x"),
       {"  warning: row 14 has text in column 80, where vorlinde asks for the description\n",
        "  warning: row 15 has text in column 80, where vorlinde asks for the mailbox name, and says no request was "
        "placed when no file name is given\n"},
       "DOS names ignore case; the refusal lands on the mailbox row"},
      {"FileHead.bsv", image_with_text({9, 10, 24, 25}, 1, "Head"),
       {"  warning: row 10 has text in columns 1 to 4, where vorlesk lists the requests and asks for Enter\n",
        "  warning: row 24 has text in columns 1 to 4, where vorlesk lists the requests and asks for Enter\n"},
       "the list runs from row 10 to the bottom of the print window; row 25 never scrolls"},
      {"FileHead.bsv", image({0xFD, 0xB800, 0, 9 * 160}, 9 * 160), {}, "an image that only covers rows 1 to 9"},
      {"FileHead.bsv", image_with_text({}, 1, ""), {}, "blank rows"},
  };
  for (const RowsCase& c : cases) {
    CheckReport report = check_image(c.name, c.file);
    EXPECT_TRUE(report.loads) << c.why;
    EXPECT_EQ(report.warned, !c.warnings.empty()) << c.why << "\n" << report.text;
    std::string warnings;
    for (std::size_t at = report.text.find("  warning: "); at != std::string::npos; at = report.text.find("  warning: ", at + 1)) {
      warnings += report.text.substr(at, report.text.find('\n', at) + 1 - at);
    }
    std::string expected;
    for (const std::string& line : c.warnings) expected += line;
    EXPECT_EQ(warnings, expected) << c.why;
  }
}

TEST(ImageCheck, SaysWhenTheNameIsNoneThePrintedRowsAreKnownFor) {
  CheckReport report = check_image("logo.bsv", image_with_text({13}, 1, "Logo"));
  EXPECT_FALSE(report.warned);
  EXPECT_NE(report.text.find("  note: the programs load no image of this name (EntrFrNL.bsv, EntrFrUK.bsv, FileHead.bsv), "
                             "so the rows they print on are not checked\n"),
            std::string::npos)
      << report.text;
}

}  // namespace
}  // namespace vorscreen
