// How a cell byte reaches the terminal: the bytes of its glyph in the
// terminal's encoding, and which cell bytes look the same there. No cell
// byte ever goes out as a control character.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/terminal_profile.h"

namespace terminal {

// The printable CP437 byte a CP437 terminal is sent for a cell byte 0 to 31
// or 127 (a glyph close to the PC picture where CP437 has one); every other
// byte stands for itself.
std::uint8_t cp437_stand_in(std::uint8_t cell_byte);

class GlyphTable {
 public:
  explicit GlyphTable(Encoding encoding);

  // The byte that represents everything drawn like `cell_byte`: two cells
  // look alike exactly when their looks are equal. A blank is ' '.
  std::uint8_t look(std::uint8_t cell_byte) const { return looks_[cell_byte]; }
  // What is sent to draw a look.
  std::string_view bytes(std::uint8_t look) const { return bytes_[look]; }

 private:
  std::array<std::uint8_t, 256> looks_{};
  std::array<std::string_view, 256> bytes_{};
};

}  // namespace terminal
