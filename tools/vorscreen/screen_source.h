// The screen source: a plain UTF-8 text that draws a screen as a picture of
// up to 25 rows and colours it with a colour map of one-character keys
// (docs/screen-source.md describes it for the user).
#pragma once

#include <string_view>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

// The screen a source describes. Throws SourceError at the first fault.
Screen compile_source(std::string_view source);

}  // namespace vorscreen
