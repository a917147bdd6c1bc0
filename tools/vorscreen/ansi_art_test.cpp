// The ANSI art interpreter and the end of the art (Ctrl-Z, SAUCE) on small
// pieces of art of our own.
#include "tools/vorscreen/ansi_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vorscreen/sauce.h"

namespace vorscreen {
namespace {

std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(screen.character(row, column));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct ColourCase {
  const char* art;
  int attribute;  // of the cell at row 1, column 1
  const char* why;
};

TEST(AnsiArt, SgrColoursBecomeAttributeBytes) {
  const ColourCase cases[] = {
      {"A", 0x07, "nothing set: light grey on black"},
      {"\x1b[31mA", 0x04, "ANSI red is PC red (4)"},
      {"\x1b[34mA", 0x01, "ANSI blue is PC blue (1)"},
      {"\x1b[33mA", 0x06, "ANSI yellow without bold is PC brown"},
      {"\x1b[1;33;44mA", 0x1E, "bold gives the bright foreground: yellow on blue"},
      {"\x1b[36;41mA", 0x43, "cyan on red"},
      {"\x1b[1;31m\x1b[0;32mA", 0x02, "a reset inside the list drops the bold"},
      {"\x1b[1m\x1b[22;35mA", 0x05, "22 ends the bold"},
      {"\x1b[96mA", 0x0B, "90-97 are the bright foregrounds"},
      {"\x1b[38;5;12mA", 0x09, "256-colour index 12 is bright blue"},
      {"\x1b[38;2;1;2;3;31mA", 0x04, "a direct colour is skipped with its three values"},
      {"\x1b[7;34;47mA", 0x17, "reverse swaps foreground and background"},
      {"\x1b[5;37mA", 0x87, "blink is the blink bit"},
      {"\x1b[5m\x1b[25mA", 0x07, "25 ends the blinking"},
      {"\x1b[mA", 0x07, "an empty SGR is a reset"},
  };
  for (const ColourCase& c : cases) {
    AnsiArt art = convert_ansi(c.art);
    EXPECT_EQ(art.screen.attribute(1, 1), c.attribute) << c.why;
    EXPECT_EQ(art.screen.character(1, 1), 'A') << c.why;
  }
}

TEST(AnsiArt, IceColoursGiveTheNormalShadeInsteadOfBlinking) {
  AnsiOptions ice{BlinkMeaning::BrightBackground};
  AnsiArt art = convert_ansi("\x1b[5;44;37mAB\x1b[0mC", ice);
  EXPECT_EQ(art.screen.attribute(1, 1), 0x17);
  EXPECT_EQ(art.screen.attribute(1, 3), 0x07);
  EXPECT_EQ(art.dimmed_cells, 2);

  AnsiArt aixterm = convert_ansi("\x1b[104mA");
  EXPECT_EQ(aixterm.screen.attribute(1, 1), 0x17) << "a bright background never sets the blink bit";
  EXPECT_EQ(aixterm.dimmed_cells, 1);
}

TEST(AnsiArt, CursorMovesPlaceTheText) {
  AnsiArt art = convert_ansi(
      "\x1b[3;5HA"       // row 3, column 5
      "\x1b[2CB"         // two on: column 8
      "\x1b[4DC"         // four back from 9: column 5, over A
      "\x1b[sX\x1b[10;70HY\x1b[uZ"  // save at 6, restore: Z over X
      "\x1b[2BD"         // two down from row 3, column 7
      "\x1b[AE"          // one up: row 4, column 8
      "\x1b[HF"          // home
      "\x1b[99;99HG"     // clamped to column 80; row 99 is below the screen
      "\x1b[1;200fH");   // f is a cursor position too
  EXPECT_EQ(row_text(art.screen, 1), "F" + std::string(78, ' ') + "H");
  EXPECT_EQ(row_text(art.screen, 3), "    CZ B");
  EXPECT_EQ(row_text(art.screen, 4), "       E");
  EXPECT_EQ(row_text(art.screen, 5), "      D");
  EXPECT_EQ(art.screen.character(10, 70), 'Y');
  EXPECT_EQ(art.height, 99);
}

TEST(AnsiArt, EscSevenAndEightSaveAndRestoreTheCursor) {
  AnsiArt art = convert_ansi("ab\x1b" "7\r\ncd\x1b" "8e");
  EXPECT_EQ(row_text(art.screen, 1), "abe");
  EXPECT_EQ(row_text(art.screen, 2), "cd");
}

TEST(AnsiArt, WrapsAtColumnEightyWithoutBlankRowsAfterFullLines) {
  std::string full(80, 'x');
  // A full line followed by CR LF: the line end takes the place of the wrap.
  AnsiArt with_line_end = convert_ansi(full + "\r\nA");
  EXPECT_EQ(row_text(with_line_end.screen, 2), "A");
  // Without it, the 81st character starts the next row.
  AnsiArt without = convert_ansi(full + "AB");
  EXPECT_EQ(row_text(without.screen, 1), full);
  EXPECT_EQ(row_text(without.screen, 2), "AB");
  // A lone LF starts a new row at column 1 too; a tab goes to the next stop.
  AnsiArt unix_lines = convert_ansi("ab\ncd\tE");
  EXPECT_EQ(row_text(unix_lines.screen, 2), "cd      E");
}

struct RowsCase {
  std::string art;
  std::vector<std::string> rows;  // rows 1, 2, ... as their text reads
  const char* why;
};

void expect_rows(const RowsCase& c) {
  AnsiArt art = convert_ansi(c.art);
  for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row_text(art.screen, static_cast<int>(i) + 1), c.rows[i]) << c.why;
}

TEST(AnsiArt, ACursorForwardAfterColumnEightyMovesOnTheNextRow) {
  const std::string full(80, 'x');
  const RowsCase cases[] = {
      {full + "\x1b[5CA", {full, "     A"}, "the art means the next row, as DOS wrapped at once"},
      {full + "\x1b[1;31m\x1b[CA", {full, " A"}, "an SGR between keeps the wrap pending"},
      {full + "\x1b[C\r\nA", {full, "", "A"}, "after the move the line end is a row of its own"},
      {full + "\r\nA", {full, "A"}, "a line end there still makes no extra row"},
      {std::string(79, 'x') + "\x1b[CA", {std::string(79, 'x') + "A"}, "from column 79 the move stays on the row"},
      {"ab\x1b[200Cc", {"ab" + std::string(77, ' ') + "c"}, "a move stops at column 80"},
  };
  for (const RowsCase& c : cases) expect_rows(c);
  EXPECT_EQ(convert_ansi(full + "\x1b[1;31m\x1b[CA").screen.attribute(2, 2), 0x0C);
}

TEST(AnsiArt, StringSequencesAreSkippedWhole) {
  const RowsCase cases[] = {
      {"A\x1b]0;a title\aB", {"AB"}, "OSC up to BEL"},
      {"A\x1b]8;;http://example.org/\x1b\\B", {"AB"}, "OSC up to ESC backslash"},
      {"A\x1bPq#0;2;0;0;0\x1b\\B", {"AB"}, "DCS"},
      {"A\x1b_private\x1b\\B", {"AB"}, "APC"},
      {"A\x1b^message\aB", {"AB"}, "PM"},
      {"A\x1b]title\x1b[2CB", {"A  B"}, "another ESC ends the string and starts its own sequence"},
      {"A\x1b]never ended\r\nB", {"A", ""}, "a string without its end runs to the end of the art"},
  };
  for (const RowsCase& c : cases) expect_rows(c);
}

TEST(AnsiArt, ControlBytesOtherThanTheMovesAreGlyphs) {
  AnsiArt art = convert_ansi("\x03\x10\x7F\a!");
  EXPECT_EQ(art.screen.character(1, 1), 0x03);
  EXPECT_EQ(art.screen.character(1, 2), 0x10);
  EXPECT_EQ(art.screen.character(1, 3), 0x7F);
  EXPECT_EQ(art.screen.character(1, 4), '!') << "BEL draws nothing";
}

TEST(AnsiArt, ErasingUsesTheCurrentBackground) {
  AnsiArt line = convert_ansi("abcdef\x1b[3D\x1b[41m\x1b[K");
  EXPECT_EQ(row_text(line.screen, 1), "abc");
  EXPECT_EQ(line.screen.attribute(1, 4), 0x47);
  EXPECT_EQ(line.screen.attribute(1, 80), 0x47);
  EXPECT_EQ(line.screen.attribute(1, 3), 0x07);

  AnsiArt display = convert_ansi("old\r\nrows\x1b[2Jnew");
  EXPECT_EQ(row_text(display.screen, 1), "new") << "2J clears and sends the cursor home";
  EXPECT_EQ(row_text(display.screen, 2), "");
  EXPECT_EQ(display.height, 1);
}

TEST(AnsiArt, SequencesItDoesNotKnowAreSkipped) {
  AnsiArt art = convert_ansi("\x1b[?7hA\x1b[0;255;0;0tB\x1b[=5lC\x1b(0D");
  EXPECT_EQ(row_text(art.screen, 1), "ABCD");
}

TEST(AnsiArt, HeightCountsTheRowsDrawnOn) {
  std::string lines;
  for (int row = 1; row <= 30; ++row) lines += "row " + std::to_string(row) + "\r\n";
  AnsiArt tall = convert_ansi(lines);
  EXPECT_EQ(tall.height, 30);
  EXPECT_EQ(row_text(tall.screen, 25), "row 25");

  std::string screenful;
  for (int row = 1; row <= 25; ++row) screenful += "row " + std::to_string(row) + "\r\n";
  EXPECT_EQ(convert_ansi(screenful).height, 25) << "the line end after row 25 draws nothing on row 26";
  EXPECT_EQ(convert_ansi("").height, 0);
}

std::string sauce_record(unsigned char comments, unsigned char flags) {
  std::string record = "SAUCE00";
  record.resize(128, ' ');
  record[94] = 1;  // character data
  record[95] = 1;  // ANSi
  record[104] = static_cast<char>(comments);
  record[105] = static_cast<char>(flags);
  return record;
}

TEST(AnsiArt, ArtEndsAtCtrlZOrAtTheSauceRecord) {
  EXPECT_EQ(art_bytes("art\x1a" "after" + sauce_record(0, 0)), "art");
  EXPECT_EQ(art_bytes("art" + sauce_record(0, 0)), "art") << "a record without Ctrl-Z before it";
  std::string comment = "COMNT" + std::string(64, 'c');
  EXPECT_EQ(art_bytes("art" + comment + sauce_record(1, 0)), "art") << "the comment block goes with it";
  EXPECT_EQ(art_bytes("just art"), "just art");
  EXPECT_EQ(art_bytes("SAUCE00 in the middle is art"), "SAUCE00 in the middle is art");
}

// Where libansilove's ANSI reader draws otherwise than DOS shows the art.
TEST(AnsiArt, ReadsAsDosWhereLibansiloveDoesNot) {
  struct Case {
    std::string file;
    std::string row_1;
    int attribute_1;  // of row 1, column 1
    const char* why;
  };
  const Case cases[] = {
      {"abc\rX", "Xbc", 0x07, "a lone CR goes back to column 1 of the same row"},
      {"ab\tc", "ab      c", 0x07, "a tab goes to the next stop, column 9"},
      {"\x1b[1m\x1b[1;31mA", "A", 0x0C, "bold set twice is still light red, no colour beyond 15"},
      {"AB\x1b" + sauce_record(0, 0), "AB", 0x07, "an ESC just before the SAUCE record takes nothing of it"},
  };
  for (const Case& c : cases) {
    AnsiArt art = convert_ansi(art_bytes(c.file));
    EXPECT_EQ(row_text(art.screen, 1), c.row_1) << c.why;
    EXPECT_EQ(art.screen.attribute(1, 1), c.attribute_1) << c.why;
    EXPECT_EQ(art.height, 1) << c.why;
  }
}

TEST(AnsiArt, SauceTellsWhetherTheArtWantsIceColours) {
  ASSERT_TRUE(find_sauce("art\x1a" + sauce_record(0, 1)));
  EXPECT_TRUE(find_sauce("art\x1a" + sauce_record(0, 1))->ice_colours);
  EXPECT_FALSE(find_sauce("art\x1a" + sauce_record(0, 0))->ice_colours);
  EXPECT_FALSE(find_sauce("art"));
}

}  // namespace
}  // namespace vorscreen
