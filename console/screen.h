// The screen services the program logic calls. Argument errors end the run
// with error 5; in plain mode the printed bytes also go to standard output.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"
#include "console/text_screen.h"

namespace console {

// Mode 0 (or absent): all 25 rows; 2: rows 1 to 24; 1: nothing.
void clear_screen(Console& console, std::optional<int> mode = 0, Where where = Where::current());
void locate(Console& console, std::optional<int> row, std::optional<int> column, Where where = Where::current());
void set_color(Console& console, std::optional<int> foreground, std::optional<int> background = std::nullopt,
               std::optional<int> border = std::nullopt, Where where = Where::current());
// The text at the cursor, then a line end; a text that does not fit in the
// rest of the row starts on the next one.
void print_line(Console& console, std::string_view text);
// The text at the cursor, no line end, no fit test.
void put_text(Console& console, std::string_view text, ControlCodes codes = ControlCodes::Obeyed);
void beep(Console& console);

}  // namespace console
