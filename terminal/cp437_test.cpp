/*
 * Checks chosen glyphs of code page 437, then sends bytes 1 to 255 to Unicode and back, which
 * would fail if two of them shared a glyph.
 */
#include "terminal/cp437.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(Cp437, GlyphsOfTheControlCodesAndTheHighHalf) {
  EXPECT_EQ(cp437_glyph(0), U' ');
  EXPECT_EQ(cp437_glyph(1), U'☺');
  EXPECT_EQ(cp437_glyph(27), U'←');
  EXPECT_EQ(cp437_glyph(127), U'⌂');
  EXPECT_EQ(cp437_glyph(0xB3), U'│');
  EXPECT_EQ(cp437_glyph(0xDB), U'█');
  EXPECT_EQ(cp437_glyph(0xFF), U'\u00A0');
  EXPECT_EQ(cp437_utf8('A'), "A");
  EXPECT_EQ(cp437_utf8(0xC9), "╔");
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  // Byte 0 is left out because it shares the blank with byte 32.
  for (int byte = 1; byte < 256; ++byte) {
    auto back = cp437_from_unicode(cp437_glyph(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back) << byte;
    EXPECT_EQ(*back, byte);
  }
  EXPECT_FALSE(cp437_from_unicode(U'€'));
  EXPECT_FALSE(cp437_from_unicode(U'\x1b'));  // a control character is no glyph
}

}  // namespace
}  // namespace terminal
