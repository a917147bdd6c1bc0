// The keyboard services the program logic calls: the line editor, key
// polling and the pause.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/error_location.h"
#include "host/host.h"

namespace console {

// Prints the prompt and lets the user type and edit one line (at most 255
// bytes), returned when Enter is pressed. Ctrl+C or Ctrl+Break end the run
// through stop_on_break; exhausted input is error 62.
std::string read_line(Console& console, std::string_view prompt, Where where = Where::current());
// Whether `text` could stand in read_line's edit line as typed: at most 255
// bytes, each one that the line editor stores as a character, and no
// control code among them, so that it shows as glyphs alone.
bool fits_line_as_typed(std::string_view text);
// Prints the prompt and `text` after it as read_line leaves a line typed and
// entered at its end, and waits for no key: an answer given, not asked for.
// A text that does not fit_line_as_typed is error 5.
void show_given_line(Console& console, std::string_view prompt, std::string_view text, Where where = Where::current());
// The next waiting key as a text of 0, 1 or 2 bytes; never waits. The end of
// redirected input ends the run normally.
std::string poll_key(Console& console, Where where = Where::current());
// Waits `seconds` (no limit when 0, negative or 131072 and more); a key
// pressed meanwhile ends the wait and stays for the next read.
void pause(Console& console, std::int32_t seconds, Where where = Where::current());

// The pause countdown for `seconds`, in timer ticks; none for no limit.
std::optional<std::uint32_t> pause_ticks(std::int32_t seconds);
// How long `ticks` timer ticks of 65536/1193182 s last (rounded down to the
// clock's resolution).
terminal::Clock::duration tick_time(std::uint32_t ticks);

}  // namespace console
