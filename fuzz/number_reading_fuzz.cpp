// Any command text: reading and rounding the language number never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/number_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto value = common::read_number(text)) common::round_half_even_int16(*value);
  return 0;
}
