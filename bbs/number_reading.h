// Reading a number from a text the way the language number is read: the
// based forms &H and &O, and decimal numbers with blanks inside, 18
// significant digits and E or D exponents.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"

namespace bbs {

// The value of the text; none when it lies beyond the double-precision range.
std::optional<double> read_number(std::string_view text);
// Rounded half to even; none outside -32768..32767.
std::optional<std::int16_t> round_half_even_int16(double value);

// The same, ending the run with error 6 ("Overflow") where they give none.
double number_value(console::Console& console, std::string_view text,
                    console::Where where = console::Where::current());
std::int16_t round_to_int16(console::Console& console, double value,
                            console::Where where = console::Where::current());

}  // namespace bbs
