// The console record and keeping the display in step with it.
#include "console/console.h"

#include <utility>

namespace console {

Console::Console(host::Host& host_, ProgramIdentity identity_, std::vector<std::string> arguments_,
                 std::vector<std::string> environment_)
    : host(host_),
      identity(identity_),
      arguments(std::move(arguments_)),
      environment(std::move(environment_)),
      input_is_console(host_.input_is_terminal()),
      output_is_console(host_.output_is_terminal()),
      output(!output_is_console   ? plain_output()
             : host_.text_only() ? text_only_output()
                                 : full_screen_output()) {
  blank_rows(screen, 1, kScreenRows);
}

void keep_to_text(Console& console) {
  if (!console.full_screen()) return;
  console.output = text_only_output();
  console.host.keep_to_text();
}

void refresh_display(Console& console) { console.output->refresh(console); }

}  // namespace console
