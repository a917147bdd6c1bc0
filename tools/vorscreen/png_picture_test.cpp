// Pictures of screens: the VGA colours and font as libansilove draws them,
// the blink bit as the programs show it, and ANSI art converted by
// from-ansi drawn as libansilove's own ANSI reader draws the same art.
#include "tools/vorscreen/png_picture.h"

#include <ansilove.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/png_pixels.h"
#include "tools/vorscreen/ansi_art.h"

namespace vorscreen {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

e2e::Pixels pixels_of(const std::string& png) {
  std::string why;
  std::optional<e2e::Pixels> pixels = e2e::decode_png(png, &why);
  EXPECT_TRUE(pixels) << why;
  return pixels.value_or(e2e::Pixels{});
}

Rgb pixel(const e2e::Pixels& pixels, int x, int y) {
  std::size_t at = (static_cast<std::size_t>(y) * pixels.width + x) * 3;
  return {pixels.rgb[at], pixels.rgb[at + 1], pixels.rgb[at + 2]};
}

struct CellCase {
  std::uint8_t character;
  std::uint8_t attribute;
  Rgb shown;  // every pixel of the cell
  const char* why;
};

TEST(PngPicture, CellsInTheVgaColoursWithBlinkingTextLit) {
  constexpr std::uint8_t kFullBlock = 0xDB;
  const CellCase cases[] = {
      {' ', 0x07, {0x00, 0x00, 0x00}, "a blank shows its black background"},
      {kFullBlock, 0x07, {0xAA, 0xAA, 0xAA}, "a full block shows its light grey"},
      {' ', 0x10, {0x00, 0x00, 0xAA}, "PC colour 1 is blue"},
      {' ', 0x60, {0xAA, 0x55, 0x00}, "6 is brown, not dark yellow"},
      {kFullBlock, 0x0E, {0xFF, 0xFF, 0x55}, "14 is yellow"},
      {' ', 0x80, {0x00, 0x00, 0x00}, "the blink bit on black keeps black, not dark grey"},
      {' ', 0x9F, {0x00, 0x00, 0xAA}, "the blink bit never brightens the background"},
      {kFullBlock, 0x8C, {0xFF, 0x55, 0x55}, "blinking text is drawn lit"},
  };
  Screen screen = blank_screen();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    screen.character(3, static_cast<int>(i) + 1) = cases[i].character;
    screen.attribute(3, static_cast<int>(i) + 1) = cases[i].attribute;
  }
  e2e::Pixels pixels = pixels_of(png_picture(screen));
  ASSERT_EQ(pixels.width, kColumns * kCellWidthPixels);
  ASSERT_EQ(pixels.height, kRows * kCellHeightPixels);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    int left = static_cast<int>(i) * kCellWidthPixels, top = 2 * kCellHeightPixels;
    for (int y = top; y < top + kCellHeightPixels; ++y) {
      for (int x = left; x < left + kCellWidthPixels; ++x) {
        ASSERT_EQ(pixel(pixels, x, y), cases[i].shown) << cases[i].why << " (pixel " << x << ", " << y << ")";
      }
    }
  }
}

TEST(PngPicture, GlyphsAreTheVgaFont) {
  Screen screen = blank_screen();
  screen.character(1, 1) = 'I';
  screen.character(1, 2) = 0xC4;  // a horizontal line
  e2e::Pixels pixels = pixels_of(png_picture(screen));
  std::array<int, 2> lit = {0, 0};
  for (int cell = 0; cell < 2; ++cell) {
    for (int y = 0; y < kCellHeightPixels; ++y) {
      for (int x = 0; x < kCellWidthPixels; ++x) lit[cell] += pixel(pixels, cell * kCellWidthPixels + x, y)[0] != 0;
    }
  }
  EXPECT_GT(lit[0], 10) << "the 'I' is drawn";
  EXPECT_EQ(lit[1], kCellWidthPixels) << "the line is one pixel high, across the whole cell";
}

// libansilove's own ANSI reader: the PNG of `art` as it draws it.
std::string ansilove_ansi_png(const std::string& art) {
  ansilove_ctx context;
  ansilove_options options;
  ansilove_init(&context, &options);
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kCellWidthPixels;
  std::vector<std::uint8_t> bytes(art.begin(), art.end());
  context.buffer = bytes.data();
  context.length = bytes.size();
  std::string png;
  if (ansilove_ansi(&context, &options) == 0) {
    png.assign(reinterpret_cast<const char*>(context.png.buffer), static_cast<std::size_t>(context.png.length));
  }
  context.buffer = static_cast<std::uint8_t*>(MAP_FAILED);  // ours, not a mapping
  ansilove_clean(&context);
  return png;
}

struct ArtCase {
  std::string art;
  const char* construct;
};

// Only constructs that libansilove reads as DOS shows them: it ignores CR,
// moves a tab by 8 columns, adds 8 for every SGR 1 and skips erasing, and
// its picture ends with the lowest row drawn on.
TEST(PngPicture, FromAnsiDrawsArtAsLibansiloveReadsIt) {
  const std::string full_row(80, '\xB1');
  const ArtCase cases[] = {
      {"\x1b[1;33;44mHello\x1b[0m, \x1b[31mred\x1b[0;36;41m cyan on red", "colours, bold and reset"},
      {"\x1b[3;10HX\x1b[1;1HY\x1b[5;1f\x1b[32mZ", "cursor positions"},
      {"ab\x1b[5Ccd\x1b[3Dx\x1b[2By\x1b[Az", "cursor moves"},
      {"abc\x1b[sdef\x1b[u\x1b[1;35mX", "saving and restoring the cursor"},
      {"\x1b[5mblink\x1b[0m \x1b[5;44;37mon blue\x1b[0m", "blink, on black and on a colour"},
      {"\x1b[7;31mreverse\x1b[0m \x1b[1;7;34;43mbold reverse", "reverse"},
      {full_row + "AB", "an 81st character wraps"},
      {full_row + "\x1b[5CA", "a cursor-forward after column 80 goes to the next row"},
      {full_row + "\x1b[1;32m\x1b[CA", "with an SGR between"},
      {"old\x1b[2J\x1b[33mnew", "clearing the screen"},
  };
  for (const ArtCase& c : cases) {
    e2e::Pixels expected = pixels_of(ansilove_ansi_png(c.art));
    e2e::Pixels ours = pixels_of(png_picture(convert_ansi(c.art).screen));
    EXPECT_EQ(e2e::first_difference(ours.top(expected.height), expected), "") << c.construct;
  }
}

}  // namespace
}  // namespace vorscreen
