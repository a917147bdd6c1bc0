// How many rows and columns the terminal on the other side has, as the
// terminal device (host/window_size.h) or the connection (a telnet
// client's window size) tells it.
#pragma once

#include "terminal/frame.h"

namespace terminal {

struct TerminalSize {
  int rows = kRows;
  int columns = kColumns;
  bool operator==(const TerminalSize&) const = default;
};

}  // namespace terminal
