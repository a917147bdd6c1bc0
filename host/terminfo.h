// What the terminfo database says of a terminal type, read through ncurses'
// low-level terminfo interface (libtinfo), once per run. Each capability of
// the table (terminal/terminal_capabilities.h) counts only when the entry spells
// it in the standard form the renderer sends, so a terminal whose entry
// spells a function otherwise simply lacks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/terminal_profile.h"
#include "terminal/terminfo_facts.h"

namespace host {

// None when terminfo has no entry for `term` (or `term` is empty).
// `string_names` are string capabilities to hand back as they are (the keys).
std::optional<terminal::TerminfoFacts> read_terminfo(const std::string& term, const std::vector<std::string_view>& string_names = {});

// The profile for `term` as choose_terminal_profile gives it, reading
// terminfo for `term` (never for an ANSI-BBS name).
terminal::TerminalProfile detect_terminal_profile(std::string_view codeset, std::string_view term, std::string_view extras);

}  // namespace host
