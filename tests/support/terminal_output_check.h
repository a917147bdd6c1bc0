// What may reach a terminal from the programs: the renderer's own
// sequences (cursor moves, erases, repeats, colours, the print-window scroll, the
// cursor's shape and visibility, autowrap), CR, LF and BS from its cursor
// moves, the glyphs of the cells, and BEL when the host's beep is allowed.
// Anything else (a stray ESC, OSC, a C1 control, a raw control byte) would
// be data talking to the terminal. Used by the renderer fuzz target and by
// the end-to-end tests of hostile text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/terminal_profile.h"

namespace e2e {

struct OutputVerdict {
  bool clean = true;
  std::size_t offset = 0;  // where the first offending byte stands
  std::string reason;      // what is wrong there
  int bells = 0;           // BEL bytes seen (only when allowed)
};

enum class BellRule { Refused, Allowed };

// Checks every byte of `output`: controls only inside the renderer's
// sequences; in UTF-8 only whole characters and none of U+0080..U+009F; in
// CP437 the bytes from 128 up are glyphs.
OutputVerdict check_terminal_output(std::string_view output, terminal::Encoding encoding, BellRule bell);

// The verdict and a few bytes around the offence, for failure messages.
std::string describe(const OutputVerdict& verdict, std::string_view output);

}  // namespace e2e
