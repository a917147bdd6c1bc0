// Number reading and rounding.
#include "bbs/number_reading.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/ending.h"

namespace bbs {

namespace {

// Counted from the start of the text, leading blanks included: 254 blanks followed by "12" read as
// 1.
constexpr std::size_t kLookedAt = 255;
constexpr int kSignificantDigits = 18;
// The cap is tested before a digit is added, so the exponent stops at 999999 at most and cannot
// overflow a long.
constexpr long kExponentCap = 100000;  // far beyond the double range either way

// Gives -1 for a character that is no digit in `base`: '8' has the value 8, which base 8 refuses,
// so "&18" reads as 1.
int digit_value(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value >= 0 && value < base ? value : -1;
}

// Carriage return counts as a blank here but not in read_number's own skipping, so "\r&H1" goes to
// the decimal reading and gives 0.
bool is_inner_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// &H..., &O... or &...: gathered as a 32-bit integer.
double read_based(std::string_view text, std::size_t at) {
  // Octal unless an H follows: "&17" is 15.
  int base = 8;
  if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
    base = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::uint32_t gathered = 0;
  for (; at < text.size(); ++at) {
    int digit = digit_value(text[at], base);
    if (digit < 0) break;
    // Unsigned arithmetic wraps, so of a longer number the low 32 bits remain: "&H100000001" gives
    // 1.
    gathered = gathered * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (negative) gathered = 0u - gathered;
  // Tested after the sign is applied. "&H8000" fits 16 bits and becomes -32768, while "&H10000"
  // goes on as 32 bits and stays 65536.
  if (gathered <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(gathered));
  return static_cast<std::int32_t>(gathered);
}

// Gathers digits and a power of ten, and leaves the conversion to one strtod call. "1 2 . 5"
// becomes "125" with scale -1, thus "125e-1", which is 12.5.
std::optional<double> read_decimal(std::string_view text, std::size_t at) {
  auto skip_blanks = [&] {
    while (at < text.size() && is_inner_blank(text[at])) ++at;
  };
  bool negative = false;
  skip_blanks();
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  std::string significant;  // the digits that count, without leading zeros
  long scale = 0;           // power of ten that the significant digits are multiplied by
  bool seen_point = false;
  for (;;) {
    skip_blanks();
    if (at >= text.size()) break;
    char c = text[at];
    if (c == '.' && !seen_point) {
      seen_point = true;
      ++at;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++at;
    // Leading zeros use up none of the 18 digits, but behind the point they still move the scale:
    // "0.05" ends as "5" with scale -2.
    if (significant.empty() && c == '0') {
      if (seen_point) --scale;
      continue;
    }
    if (static_cast<int>(significant.size()) < kSignificantDigits) {
      significant += c;
      if (seen_point) --scale;
    } else if (!seen_point) {
      ++scale;  // ignored digit before the point still scales the number
    }
  }

  long exponent = 0;
  skip_blanks();
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    skip_blanks();
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponent_negative = text[at++] == '-';
    for (;;) {
      skip_blanks();
      if (at >= text.size() || text[at] < '0' || text[at] > '9') break;
      if (exponent < kExponentCap) exponent = exponent * 10 + (text[at] - '0');
      ++at;
    }
    if (exponent_negative) exponent = -exponent;
  }

  // No digit that counts: an empty text, a word or plain zeros all read as zero, not as a failure.
  if (significant.empty()) return negative ? -0.0 : 0.0;
  // The literal has no decimal point, so the locale's decimal sign cannot change how strtod reads
  // it.
  std::string literal = significant + "e" + std::to_string(scale + exponent);
  double value = std::strtod(literal.c_str(), nullptr);
  // Too large a number gives none; too small a one, such as "1E-400", passes as 0.
  if (std::isinf(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<double> read_number(std::string_view text) {
  if (text.size() > kLookedAt) text = text.substr(0, kLookedAt);
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  if (at < text.size() && text[at] == '&') return read_based(text, at + 1);
  return read_decimal(text, at);
}

std::optional<std::int16_t> round_half_even_int16(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode: half to even
  // The range is tested after rounding: -32768.5 becomes -32768 and passes, 32767.5 becomes 32768
  // and does not. Written as a negated test, it turns NaN away too.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

double number_value(console::Console& console, std::string_view text, console::Where where) {
  std::optional<double> value = read_number(text);
  // The dereference below relies on fatal_error ending the run.
  if (!value) console::fatal_error(console, console::kOverflow, where);
  return *value;
}

std::int16_t round_to_int16(console::Console& console, double value, console::Where where) {
  std::optional<std::int16_t> rounded = round_half_even_int16(value);
  if (!rounded) console::fatal_error(console, console::kOverflow, where);
  return *rounded;
}

}  // namespace bbs
