// The command text, the language chosen from it and the usage screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/messages.h"
#include "console/console.h"

namespace bbs {

constexpr std::size_t kCommandTextLimit = 126;

// The arguments joined with one blank, then read as DOS reads a command
// tail: leading blanks skipped, ended by CR or NUL, a-z upper-cased, at most
// 126 characters, trailing blanks kept.
std::string command_text(const std::vector<std::string>& arguments);
std::string command_text(const console::Console& console);

// Dutch exactly for language number 1.
Language choose_language(std::int16_t language_number);

// Clears the screen, prints the banner and both usage lines, ends the run.
[[noreturn]] void show_usage(console::Console& console);

}  // namespace bbs
