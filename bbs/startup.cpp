// The shared start-up, as one straight sequence.
#include "bbs/startup.h"

#include "bbs/command_line.h"
#include "bbs/config_lookup.h"
#include "bbs/drop_file_lookup.h"
#include "bbs/number_reading.h"
#include "console/screen.h"
#include "console/time_limits.h"

namespace bbs {

StartupState run_startup(console::Console& console, const DropFileReading& drop_file) {
  std::string text = command_text(console);
  console::clear_screen(console, 0);
  if (text.empty()) show_usage(console);
  std::int16_t language_number = round_to_int16(console, number_value(console, text));
  StartupState state;
  state.language = choose_language(language_number);
  state.home = find_bbs_home(console, state.language);
  state.screen_directory = find_screen_directory(console, state.home, state.language);
  state.drop_file = find_drop_file(console, drop_file, state.language);
  // A value the setting does not take has stopped the real host's start;
  // a run in-process takes the default then.
  console::IdleSettingReading idle = console::read_idle_setting(console.environment);
  if (!idle.error.empty()) idle = console::IdleSettingReading{console::kDefaultIdleLimit, {}};
  console::start_time_limits(console, idle.limit, state.drop_file ? state.drop_file->time_left : std::nullopt,
                             message_text(MessageId::idle_ended, state.language),
                             message_text(MessageId::time_used_up, state.language));
  return state;
}

}  // namespace bbs
