// What vorscreen --help and --version print.
#pragma once

#include <string_view>

#include "tools/tool_version.h"

namespace vorscreen {

constexpr std::string_view kVersionText = "vorscreen " VOR_PROJECT_VERSION "\n";

constexpr std::string_view kHelpText =
    "Usage: vorscreen COMMAND [OPTION]... FILE...\n"
    "Makes, shows and checks the screen image files (.bsv) that vorlinde and vorlesk\n"
    "draw their screens from.\n"
    "\n"
    "Commands:\n"
    "  compile SOURCE [-o IMAGE]    turn a screen source (UTF-8 text: a picture and a\n"
    "                               colour map, see docs/screen-source.md) into an image\n"
    "  decompile IMAGE [-o SOURCE]  turn an image back into a screen source\n"
    "  from-ansi ART [-o IMAGE]     turn ANSI art (code page 437 with colour and cursor\n"
    "                               sequences, as .ANS files hold it) into an image\n"
    "      --ice                    SGR 5 in the art means a bright background, not\n"
    "                               blinking (the background is written in its normal\n"
    "                               shade: the programs show the blink bit as blinking)\n"
    "      --cut                    keep rows 1 to 25 of art that is taller than a screen\n"
    "                               (without it, such art is refused)\n"
    "  show IMAGE                   show the image on the terminal until a key is pressed\n"
    "  print IMAGE --ansi|--utf8    write the image to standard output: --ansi with its\n"
    "                               colours, --utf8 as plain text\n"
    "      --cp437                  with --ansi: code page 437 bytes, an .ANS file, in\n"
    "                               place of UTF-8 glyphs\n"
    "  png IMAGE [-o PICTURE]       draw the image as a PC shows it (VGA font and\n"
    "                               colours, blinking text lit) into a PNG picture\n"
    "  check IMAGE...               check the header and the length, say what the\n"
    "                               programs will show and where they fail, and warn\n"
    "                               of text on the rows they print on\n"
    "  config DIRECTORY [-o FILE]   write a GaLmOr.cfg (the default FILE) that names\n"
    "                               DIRECTORY as the screen directory, after checking that\n"
    "                               the programs can read it as a DOS path\n"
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
