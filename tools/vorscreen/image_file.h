// The screen image file: a 7-byte header (identification byte, segment,
// offset, data length; 16-bit little-endian) and the data, which the programs
// copy into display memory at the offset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

constexpr int kHeaderBytes = 7;
constexpr std::uint8_t kIdentification = 0xFD;
constexpr std::uint16_t kTextScreenSegment = 0xB800;

struct ImageHeader {
  std::uint8_t identification = kIdentification;
  std::uint16_t segment = kTextScreenSegment;
  std::uint16_t offset = 0;
  std::uint16_t length = kScreenBytes;
};

// The 4007 bytes of a whole-screen image.
std::string whole_screen_image(const Screen& screen);

// The header at the start of `file`; none when the file is shorter than it.
std::optional<ImageHeader> read_header(std::string_view file);

// What loading `file` does to `before`, as the programs load it: the data go
// to the header's offset whatever the segment; bytes beyond the screen are
// dropped; a file shorter than its header says still places what it holds.
struct Placement {
  Screen screen;
  bool complete = false;  // header and all data were there: no "Bad file mode"
};
Placement place_image(std::string_view file, const Screen& before);

}  // namespace vorscreen
