// Placeholder until the files are built: the lookup always fails.
#include "common/config_lookup.h"

#include "console/screen.h"
#include "console/termination.h"

namespace common {

std::string find_bbs_home(console::Console& console, Language language, console::Where) {
  pause_and_exit(console, message_text(MessageId::home_missing, language));
}

std::string find_screen_directory(console::Console& console, std::string_view, Language language, console::Where) {
  pause_and_exit(console, message_text(MessageId::config_error, language));
}

void pause_and_exit(console::Console& console, std::string_view message) {
  console::print_line(console, message);
  console::end_program(console);
}

}  // namespace common
