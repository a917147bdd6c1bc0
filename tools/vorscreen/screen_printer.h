// A screen as text for a terminal or a file: ANSI (colours as SGR
// sequences) or plain UTF-8 without colours.
#pragma once

#include <string>

#include "tools/vorscreen/screen.h"

namespace vorscreen {

enum class GlyphEncoding {
  Utf8,   // each cell byte as its code page 437 glyph in Unicode; bright colours as SGR 90-97
  Cp437,  // the cell bytes as they are, an .ANS file; bright colours as bold (SGR 1)
};

// 25 rows, each ended by a colour reset and a line end (LF in UTF-8, CR LF in
// CP437). Blank cells on black at the end of a row are left out.
std::string screen_as_ansi(const Screen& screen, GlyphEncoding encoding);
// 25 rows of glyphs, LF after each, blanks at the end of a row left out.
std::string screen_as_text(const Screen& screen);

}  // namespace vorscreen
