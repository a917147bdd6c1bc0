// What vorscreen --help and --version print, but for the commands' own lines.
#pragma once

#include <string_view>

#include "tools/tool_version.h"

namespace vorscreen {

constexpr std::string_view kVersionText = "vorscreen " VOR_PROJECT_VERSION "\n";

// What --help prints: this, each command's lines from the command table, and
// the tail.
constexpr std::string_view kHelpHead =
    "Usage: vorscreen COMMAND [OPTION]... FILE...\n"
    "Makes, shows and checks the screen image files (.bsv) that vorlinde and vorlesk\n"
    "draw their screens from.\n"
    "\n"
    "Commands:\n";

// After the commands' lines.
constexpr std::string_view kHelpTail =
    "\n"
    "Options:\n"
    "  -o, --output FILE  the file to write; without it, the input's name with .bsv\n"
    "                     (compile, from-ansi), .txt (decompile) or .png (png)\n"
    "  -f, --force        replace the output file if it exists (it is never replaced\n"
    "                     otherwise, and the input never)\n"
    "  -h, --help         show this help and end\n"
    "      --version      show the version and end\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read, converted or written,\n"
    "or when check finds an image the programs cannot load; 2 when the command line\n"
    "is wrong; 3 when check warns about an image the programs load (text where they\n"
    "print, say).\n";

}  // namespace vorscreen
