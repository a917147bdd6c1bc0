// Texts as the console keeps them: byte strings of at most 32,767 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"

namespace console {

constexpr std::size_t kLongestText = 32767;

// The two texts joined; a result longer than the longest text ends the run
// with error 5 ("Illegal function call").
std::string join_texts(Console& console, std::string_view first, std::string_view second,
                       Where where = Where::current());

}  // namespace console
