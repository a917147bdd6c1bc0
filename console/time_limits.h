// The caller's time in the door: the run ends when no key has come for the
// idle limit (VOR_IDLE_MINUTES) or when the time left that the drop file
// told is used up. Both are deadlines on the keyboard's one wait for the
// host, never a clock of their own.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace console {

struct Console;

// The setting: minutes without a key press, a decimal fraction allowed
// ("0.05" is three seconds); 0 turns the limit off.
constexpr std::string_view kIdleSetting = "VOR_IDLE_MINUTES";
constexpr auto kDefaultIdleLimit = std::chrono::minutes(10);

struct IdleSettingReading {
  std::optional<terminal::Clock::duration> limit;  // none: off
  std::string error;                           // the setting's value is not a count of minutes
};

// VOR_IDLE_MINUTES in `environment`: the default when it is not set.
IdleSettingReading read_idle_setting(const std::vector<std::string>& environment);

struct TimeLimits {
  std::optional<terminal::Clock::duration> idle;  // none: no idle limit
  terminal::TimePoint last_key{};                 // when the idle time began
  std::optional<terminal::TimePoint> time_up;     // none: no time left told
  // Shown as the run ends on a limit, in the run's language.
  std::string_view idle_message;
  std::string_view time_up_message;
};

// From now on the limits hold: idle counts from now, and the time left
// (none: not told) is up at now + time_left.
void start_time_limits(Console& console, std::optional<terminal::Clock::duration> idle,
                       std::optional<std::chrono::seconds> time_left, std::string_view idle_message,
                       std::string_view time_up_message);

// The earlier of `deadline` (none: no limit) and the limits' own.
std::optional<terminal::TimePoint> limited_deadline(const Console& console, std::optional<terminal::TimePoint> deadline);

// A key came (Ctrl+Break too): the idle time starts again.
void note_key_press(Console& console);

// Ends the run, as on a hang-up, when a limit has passed by the host's clock.
void end_when_time_is_up(Console& console);

}  // namespace console
