// Reading a screen image's header and placing its data.
#include "console/screen_image_format.h"

#include <algorithm>

namespace console {

namespace {

void put_word(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

std::uint16_t word_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

std::string screen_image_header_bytes(const ScreenImageHeader& header) {
  std::string out(1, static_cast<char>(header.identification));
  put_word(out, header.segment);
  put_word(out, header.offset);
  put_word(out, header.length);
  return out;
}

std::optional<ScreenImageData> screen_image_data(std::string_view file) {
  if (file.size() < kScreenImageHeaderSize) return std::nullopt;
  ScreenImageHeader header{static_cast<std::uint8_t>(file[0]), word_at(file, 1), word_at(file, 3), word_at(file, 5)};
  std::string_view data = file.substr(kScreenImageHeaderSize, header.length);
  return ScreenImageData{header, data, data.size() == header.length};
}

bool place_screen_image(std::string_view file, terminal::Cells& cells) {
  std::optional<ScreenImageData> image = screen_image_data(file);
  if (!image) return false;
  std::size_t offset = image->header.offset;
  for (std::size_t i = 0; i < image->data.size() && offset + i < cells.size(); ++i) {
    cells[offset + i] = static_cast<std::uint8_t>(image->data[i]);
  }
  return image->complete;
}

}  // namespace console
