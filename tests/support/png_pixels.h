// PNG pictures decoded for comparison: their size and every pixel as RGB,
// whatever palette or compression the writer chose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row after row, three bytes a pixel

  bool operator==(const Pixels&) const = default;
  // The top `rows` rows of pixels alone.
  Pixels top(int rows) const;
};

// None when `png` is not a PNG that can be read; `why` then says what libpng found.
std::optional<Pixels> decode_png(std::string_view png, std::string* why = nullptr);

// Where two pictures first differ ("size 640 x 400 against 640 x 416",
// "pixel 12, 300"), empty when they are alike.
std::string first_difference(const Pixels& a, const Pixels& b);

}  // namespace e2e
