// A screen as text for a terminal or a file: ANSI (colours as SGR
// sequences) or plain UTF-8 without colours.
#pragma once

#include <string>

#include "terminal/terminal_profile.h"
#include "tools/vorscreen/screen.h"

namespace vorscreen {

// 25 rows, each ended by a colour reset and a line end (LF in UTF-8, CR LF in
// CP437). Each cell byte is written as the programs send it to a terminal of
// that encoding: in UTF-8 its code page 437 glyph and bright colours as SGR
// 90-97; in CP437 (an .ANS file) the byte itself, a printable stand-in for
// the bytes 0 to 31 and 127, and bright colours as bold (SGR 1). Blank cells
// on black at the end of a row are left out.
std::string screen_as_ansi(const Screen& screen, terminal::Encoding encoding);
// 25 rows of glyphs, LF after each, blanks at the end of a row left out.
std::string screen_as_text(const Screen& screen);

}  // namespace vorscreen
