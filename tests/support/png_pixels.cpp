// Decoding through libpng's simplified reading interface.
#include "tests/support/png_pixels.h"

#include <png.h>

#include <algorithm>

namespace e2e {

Pixels Pixels::top(int rows) const {
  Pixels part = *this;
  part.height = std::min(rows, height);
  part.rgb.resize(static_cast<std::size_t>(part.height) * width * 3);
  return part;
}

std::optional<Pixels> decode_png(std::string_view png, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto failed = [&]() -> std::optional<Pixels> {
    if (why != nullptr) *why = image.message;
    png_image_free(&image);
    return std::nullopt;
  };
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return failed();
  image.format = PNG_FORMAT_RGB;
  Pixels pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr) == 0) return failed();
  return pixels;
}

std::string first_difference(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) {
    return "size " + std::to_string(a.width) + " x " + std::to_string(a.height) + " against " +
           std::to_string(b.width) + " x " + std::to_string(b.height);
  }
  auto [at, other] = std::mismatch(a.rgb.begin(), a.rgb.end(), b.rgb.begin());
  if (at == a.rgb.end()) return "";
  auto pixel = static_cast<int>((at - a.rgb.begin()) / 3);
  return "pixel " + std::to_string(pixel % a.width) + ", " + std::to_string(pixel / a.width) + " (x, y from 0)";
}

}  // namespace e2e
