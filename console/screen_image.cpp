// Screen image files: the header names where the data go, and the data are
// copied straight into the text screen's cells in file order.
#include "console/screen_image.h"

#include <array>
#include <cstdint>

#include "console/files.h"
#include "console/termination.h"
#include "host/host_file.h"

namespace console {

namespace {

constexpr int kBadFileMode = 54;
constexpr std::size_t kChunk = 4096;

std::uint16_t little_endian(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Reads up to `size` bytes, as many reads as it takes; fewer only at the end
// of the file or on a failure.
std::size_t read_fully(const host::FileHandle& file, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    host::IoOutcome got = host::read_bytes(file, data + done, size - done);
    if (got.error != 0 || got.count == 0) break;
    done += got.count;
  }
  return done;
}

}  // namespace

void load_screen_image(Console& console, std::string_view name, Where where) {
  host::FileHandle file = open_unnumbered_input(console, name, where);

  std::array<std::uint8_t, kScreenImageHeaderSize> header{};
  if (read_fully(file, header.data(), header.size()) < header.size()) fatal_error(console, kBadFileMode, where);
  // Byte 0 identifies the file and is not looked at; bytes 1-2 name the
  // segment. Every segment is taken as the text screen's: the data go to the
  // offset the header names all the same.
  std::size_t offset = little_endian(&header[3]);
  std::size_t length = little_endian(&header[5]);

  auto& cells = console.screen.memory.cells;
  std::array<std::uint8_t, kChunk> chunk{};
  while (length > 0) {
    std::size_t wanted = std::min(length, chunk.size());
    std::size_t got = read_fully(file, chunk.data(), wanted);
    // What lies beyond the 4000 bytes of cells is accepted and not shown.
    for (std::size_t i = 0; i < got; ++i, ++offset) {
      if (offset < cells.size()) cells[offset] = chunk[i];
    }
    if (got < wanted) fatal_error(console, kBadFileMode, where);  // what was read stays on the screen
    length -= got;
  }
}

}  // namespace console
