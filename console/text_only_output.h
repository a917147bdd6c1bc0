// Text-only output: what the screen operations print, as the text lines a
// terminal without cursor addressing can show. Glyphs in the terminal's
// encoding (the host turns cell bytes into them, none a control), CR LF for
// a line end, BEL for code 7, blanks up to the next tab stop for code 9.
// The codes that move the cursor or clear the window (11, 12, 28 to 31)
// have no text form and are left out; so is locate. The text screen itself
// is kept up to date as in every mode.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/text_screen.h"

namespace console {

// put_text on a text-only terminal.
void put_text_as_text(Console& console, std::string_view text, ControlCodes codes);
// A line end on a text-only terminal.
void end_text_line(Console& console);

// What a text-only terminal shows of the edit line: the bytes echoed since
// the prompt, and where its cursor stands among them.
struct TextEcho {
  std::string shown;
  std::size_t cursor = 0;
};

// Brings the terminal from what it shows to `line` with glyphs, blanks and
// backspaces only: back to the first byte that differs, the rest written
// anew, blanks over what is left over, back to the cursor position. Typing
// at the end echoes the typed glyph alone, Backspace there BS, blank, BS.
void echo_edit_line(Console& console, TextEcho& echo, const EditLine& line);

}  // namespace console
