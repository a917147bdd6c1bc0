// One key press as the PC keyboard reports it: character code and scan code,
// and whether the terminal sent it as a character's picture.
#pragma once

#include <cstdint>

namespace terminal {

struct KeyEvent {
  std::uint8_t character = 0;  // 0 for extended keys
  std::uint8_t scan = 0;       // PC scan code; both 0 is Ctrl+Break
  // Typed as a character outside ASCII (UTF-8), not as a key's own byte:
  // the note ♪ comes as the glyph of 13, Enter as the byte 13. With
  // character code 0: a character the PC's character set does not have.
  bool glyph = false;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace terminal
