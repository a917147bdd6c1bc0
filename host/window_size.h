// Asking the terminal device for its window size (TIOCGWINSZ), at start
// and after SIGWINCH.
#pragma once

#include <optional>

#include "terminal/terminal_size.h"

namespace host {

// The window size of the terminal on `fd`; none when it is no terminal or
// reports no size (0 x 0, as a pseudo-terminal nobody has sized).
std::optional<terminal::TerminalSize> window_size(int fd);

}  // namespace host
