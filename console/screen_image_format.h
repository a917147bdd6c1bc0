// The screen image file: a 7-byte header (identification byte, segment,
// offset, data length; 16-bit little-endian) and the data, which go straight
// into the text screen's cells in file order. Pure: the loader and the
// screen image tool both place images through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/frame.h"

namespace console {

constexpr std::size_t kScreenImageHeaderSize = 7;
constexpr std::uint8_t kScreenImageIdentification = 0xFD;
constexpr std::uint16_t kTextScreenSegment = 0xB800;

struct ScreenImageHeader {
  std::uint8_t identification = kScreenImageIdentification;
  std::uint16_t segment = kTextScreenSegment;
  std::uint16_t offset = 0;
  std::uint16_t length = terminal::kCellBytes;
};

// The 7 bytes of `header`.
std::string screen_image_header_bytes(const ScreenImageHeader& header);

// What an image file holds: its header and the data bytes that are there,
// at most as many as the header announces.
struct ScreenImageData {
  ScreenImageHeader header;
  std::string_view data;
  bool complete = false;  // all the announced data are there
};
// None when the file is shorter than the header.
std::optional<ScreenImageData> screen_image_data(std::string_view file);

// Puts the data of `file` into `cells` as the programs load an image: at
// the offset its header names, whatever the segment (byte 0 is not looked
// at either); bytes past the 4000 of the cells are dropped; a file shorter
// than its header says still places what it holds, and one shorter than the
// header places nothing. True when the header and all the data were there.
bool place_screen_image(std::string_view file, terminal::Cells& cells);

}  // namespace console
