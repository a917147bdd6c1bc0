// The colour map is shared by the renderer and every reader of a terminal's
// cells, so a wrong entry would agree with itself everywhere: it is checked
// here against the colours' names.
#include "terminal/pc_colours.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(PcColours, EachPcColourHasItsAnsiNumberAndSgrParameters) {
  struct Case {
    const char* name;
    int pc;
    int ansi;
    int sgr_foreground;
  };
  const Case cases[] = {
      {"black", 0, 0, 30},         {"blue", 1, 4, 34},         {"green", 2, 2, 32},          {"cyan", 3, 6, 36},
      {"red", 4, 1, 31},           {"magenta", 5, 5, 35},      {"brown", 6, 3, 33},          {"light grey", 7, 7, 37},
      {"dark grey", 8, 8, 90},     {"light blue", 9, 12, 94},  {"light red", 12, 9, 91},     {"yellow", 14, 11, 93},
      {"white", 15, 15, 97},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_from_pc(c.pc), c.ansi) << c.name;
    EXPECT_EQ(pc_from_ansi(c.ansi), c.pc) << c.name;
    EXPECT_EQ(sgr_foreground(c.ansi), c.sgr_foreground) << c.name;
    EXPECT_EQ(sgr_background(c.ansi), c.sgr_foreground - (c.pc >= 8 ? 50 : -10)) << c.name;
  }
}

TEST(PcColours, AttributeByteFields) {
  std::uint8_t attribute = make_attribute(14, 1, true);  // blinking yellow on blue
  EXPECT_EQ(attribute, 0x9E);
  EXPECT_EQ(attribute_foreground(attribute), 14);
  EXPECT_EQ(attribute_background(attribute), 1);
  EXPECT_TRUE(attribute_blinks(attribute));
  EXPECT_FALSE(attribute_blinks(make_attribute(15, 7, false)));
}

}  // namespace
}  // namespace terminal
