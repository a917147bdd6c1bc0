// Showing a screen on the terminal as the programs would draw it.
#pragma once

#include <ostream>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

// Draws `screen` on the terminal on standard output (in the terminal's
// alternate screen) and waits for a key; the terminal is then given back as
// it was. Gives the exit status: 1 when standard output is no terminal,
// 128 + the signal when a terminating signal ended the wait.
int show_on_terminal(const Screen& screen, std::ostream& err);

}  // namespace vorscreen
