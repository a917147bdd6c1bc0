// Asking a terminal device for its window size.
#include "host/window_size.h"

#include <sys/ioctl.h>

namespace host {

std::optional<terminal::TerminalSize> window_size(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return terminal::TerminalSize{size.ws_row, size.ws_col};
}

}  // namespace host
