// The words and marks of the screen source, shared by the compiler and the
// writer so that what one writes the other reads.
#pragma once

#include <string_view>

namespace vorscreen {

// Opens every row line, in the first column; may also close it after column 80.
constexpr char kRowEdge = '|';
constexpr std::string_view kPictureSection = "picture:";
constexpr std::string_view kColoursSection = "colours:";
constexpr std::string_view kColorsSection = "colors:";
// The colour of blanks in the colour map and of cells no colour row reaches.
constexpr std::string_view kDefaultKeyName = "default";

// A colour key: one printable ASCII character that cannot be mistaken for a
// blank, a comment, a row edge or the equals sign.
constexpr bool is_key_character(char32_t c) { return c > ' ' && c < 0x7F && c != '#' && c != '|' && c != '='; }

}  // namespace vorscreen
