// The BBS home directory from the environment variable RA, and the screen
// directory from the line after the marker line of "GaLmOr.cfg".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/messages.h"
#include "console/console.h"

namespace bbs {

// The home directory that environment entries (NAME=value, in stored order)
// name: the value of the last "RA=" entry, ending in "\"; none when there is
// no such entry or its value is empty. The rule of find_bbs_home, for tools
// that find the home as the programs do.
std::optional<std::string> bbs_home_in(const std::vector<std::string>& entries);

// Program logic, not console services: a failure inside is reported at the
// console call that failed, so each call site has a location of its own.
//
// The home directory, ending in "\"; does not return when RA is missing.
std::string find_bbs_home(console::Console& console, Language language);
// The screen directory, ending in "\"; does not return when the marker line
// or the directory is missing.
std::string find_screen_directory(console::Console& console, std::string_view home, Language language);
// One message line, a pause of one second that a key cuts short, the end.
[[noreturn]] void pause_and_exit(console::Console& console, std::string_view message);

}  // namespace bbs
