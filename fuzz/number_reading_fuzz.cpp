// Any command line: the command text is formed as DOS forms it, and reading
// and rounding its language number never crash and never give a value
// outside the double range or the 16-bit range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/command_line.h"
#include "bbs/number_reading.h"
#include "fuzz/fuzz_support.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input read straight as a command text, as the number reading sees it.
  if (auto value = bbs::read_number(input)) {
    require(std::isfinite(*value), "a number read is within the double range");
    if (auto rounded = bbs::round_half_even_int16(*value)) {
      require(std::fabs(*rounded - *value) <= 0.5, "rounding moves a number by half at most");
    }
  }

  // The input as arguments (split at line feeds), joined and cut as the
  // command tail is.
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i == input.size() || input[i] == '\n') {
      arguments.emplace_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string text = bbs::command_text(arguments);
  require(text.size() <= bbs::kCommandTextLimit, "the command text holds 126 characters at most");
  require(text.empty() || text.front() != ' ', "leading blanks are skipped");
  for (char c : text) {
    require(c != '\r' && c != '\0', "the command text ends at CR or NUL");
    require(!(c >= 'a' && c <= 'z'), "the command text is upper-cased");
  }
  if (auto value = bbs::read_number(text)) bbs::round_half_even_int16(*value);
  return 0;
}
