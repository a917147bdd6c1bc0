// Reading UTF-8 one character at a time, noticing what is not UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorscreen {

struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 1;  // bytes taken; 1 for a byte that starts no valid character
  bool valid = false;
};

// The character that starts at `at` (which must lie inside `text`). Overlong
// forms, surrogates and values beyond U+10FFFF are not valid.
Utf8Character decode_utf8(std::string_view text, std::size_t at);

}  // namespace vorscreen
