// Writes a screen back as a screen source, so that an image made elsewhere
// (or converted from ANSI art) can be edited as text.
#pragma once

#include <string>
#include <string_view>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

// The source for `screen`; compile_source reads it back to the same screen
// (byte 0, which shows as a blank, comes back as a blank, byte 32). The most
// used colour becomes the default. `made_from` names the image in the
// opening comment. Throws ToolError when the screen uses more colours than
// there are keys.
std::string write_source(const Screen& screen, std::string_view made_from);

}  // namespace vorscreen
