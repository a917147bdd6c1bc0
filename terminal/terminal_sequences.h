// The standard ANSI/DEC form of each sequence the renderer sends for a
// capability a terminal may lack. The terminfo probe builds the same bytes
// to compare an entry's strings against, so "the terminal has it" always
// means "it understands exactly these bytes".
#pragma once

#include <string>

namespace terminal {

// ESC [ n <final>, the count left out when it is 1.
std::string counted_sequence(int count, char final_byte);

// CUP: ESC [ row ; column H, 1-based, row and column left out where they are 1.
std::string cursor_position(int row, int column);
// ECH: ESC [ n X, the count always given.
std::string erase_characters(int count);
// REP: the previous character `count` more times.
std::string repeat_previous(int count);
// IL and DL.
std::string insert_lines(int count);
std::string delete_lines(int count);
// DECSTBM: rows `top` to `bottom` scroll; without rows the whole screen does.
std::string scroll_region(int top, int bottom);
std::string whole_screen_scrolls();
// DECAWM: writing the last column wraps or stays.
std::string autowrap(bool on);
// DECTCEM: the cursor shown or hidden.
std::string cursor_visibility(bool visible);
// DECSCUSR: ESC [ n SP q (0 the terminal's default, 2 a block, 4 an underline).
std::string cursor_style(int style);

}  // namespace terminal
