// Writing whole-screen images and placing any image on a screen.
#include "tools/vorscreen/image_file.h"

#include <algorithm>

namespace vorscreen {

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

std::string whole_screen_image(const Screen& screen) {
  std::string out;
  out.reserve(kHeaderBytes + kScreenBytes);
  ImageHeader header;
  out += static_cast<char>(header.identification);
  put_word(out, header.segment);
  put_word(out, header.offset);
  put_word(out, header.length);
  out.append(reinterpret_cast<const char*>(screen.bytes.data()), screen.bytes.size());
  return out;
}

std::optional<ImageHeader> read_header(std::string_view file) {
  if (file.size() < static_cast<std::size_t>(kHeaderBytes)) return std::nullopt;
  return ImageHeader{static_cast<std::uint8_t>(file[0]), word_at(file, 1), word_at(file, 3), word_at(file, 5)};
}

Placement place_image(std::string_view file, const Screen& before) {
  Placement placement{before, false};
  std::optional<ImageHeader> header = read_header(file);
  if (!header) return placement;
  std::string_view data = file.substr(kHeaderBytes);
  std::size_t available = std::min<std::size_t>(data.size(), header->length);
  for (std::size_t i = 0; i < available; ++i) {
    std::size_t target = header->offset + i;
    if (target < static_cast<std::size_t>(kScreenBytes)) placement.screen.bytes[target] = static_cast<std::uint8_t>(data[i]);
  }
  placement.complete = available == header->length;
  return placement;
}

}  // namespace vorscreen
