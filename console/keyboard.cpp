// Placeholder keyboard services; to be replaced by the line editor.
#include "console/keyboard.h"

#include "console/key_buffer.h"
#include "console/screen.h"
#include "console/termination.h"

namespace console {

std::string read_line(Console& console, std::string_view prompt, Where where) {
  put_text(console, prompt);
  std::string line;
  for (;;) {
    auto key = wait_for_key(console);
    if (!key) fatal_error(console, 62, where);
    if (key->character == 13) break;
    if (key->character >= 32) line += static_cast<char>(key->character);
  }
  new_line(console.screen);
  return line;
}

std::string poll_key(Console& console, Where) {
  if (!key_waiting(console)) {
    if (console.keyboard.exhausted) end_program(console);
    return {};
  }
  auto key = take_key(console);
  if (key->character != 0) return std::string(1, static_cast<char>(key->character));
  return std::string{'\0', static_cast<char>(key->scan)};
}

void pause(Console& console, std::int32_t seconds, Where) {
  wait_for_activity(console, console.host.now() + std::chrono::seconds(seconds));
}

}  // namespace console
