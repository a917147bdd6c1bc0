// One key press as the PC keyboard reports it: character code and scan code.
#pragma once

#include <cstdint>

namespace host {

struct KeyEvent {
  std::uint8_t character = 0;  // 0 for extended keys
  std::uint8_t scan = 0;       // PC scan code; both 0 is Ctrl+Break

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace host
