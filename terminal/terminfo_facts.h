// What a terminfo entry says of a terminal, as the terminal profile takes
// it: the capabilities of the table that the entry spells in their standard
// form, its margins, colours and size, and the string capabilities asked for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "terminal/terminal_capabilities.h"

namespace terminal {

// A string capability and its raw value (for a key: the bytes it sends).
using TerminfoString = std::pair<std::string, std::string>;

struct TerminfoFacts {
  Capabilities capabilities;
  bool wraps_at_margin = false;  // am: writing the last column wraps
  bool delays_wrap = false;      // xenl: ... only at the next character
  int colours = 0;               // colors; 0 when the entry gives none
  int height = 0;                // lines and cols; 0 when the entry gives none
  int width = 0;
  // Those of the string capabilities asked for that the entry has, in the
  // order asked.
  std::vector<TerminfoString> strings;
};

}  // namespace terminal
