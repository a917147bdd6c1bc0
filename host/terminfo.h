// What the terminfo database says of a terminal type, read through ncurses'
// low-level terminfo interface (libtinfo), once per run. Each capability of
// the table (host/terminal_capabilities.h) counts only when the entry spells
// it in the standard form the renderer sends, so a terminal whose entry
// spells a function otherwise simply lacks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/terminal_capabilities.h"

namespace host {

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

// None when terminfo has no entry for `term` (or `term` is empty).
// `string_names` are string capabilities to hand back as they are (the keys).
std::optional<TerminfoFacts> read_terminfo(const std::string& term, const std::vector<std::string_view>& string_names = {});

}  // namespace host
