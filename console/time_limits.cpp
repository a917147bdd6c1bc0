// The idle limit and the time left, as deadlines of the keyboard's wait.
#include "console/time_limits.h"

#include <algorithm>
#include <charconv>

#include "console/console.h"
#include "console/ending.h"
#include "console/environment.h"

namespace console {

namespace {

// Longer limits are taken as this one, so that a deadline always fits the
// clock (a drop file may tell 2^31 minutes).
constexpr auto kLongestLimit = std::chrono::hours(24 * 366);

terminal::Clock::duration at_most_longest(terminal::Clock::duration limit) {
  return std::min<terminal::Clock::duration>(limit, kLongestLimit);
}

// Digits with at most one decimal point among or after them; no sign, no
// exponent, no blanks.
std::optional<double> minutes_of(std::string_view text) {
  // A digit must be seen somewhere: without this flag "." would pass the loop, since a single
  // point is allowed.
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double minutes = 0;
  // The loop has already refused signs and exponents, which from_chars would accept ("-1", "1e3").
  // A row of digits too long for a double comes back as an error and is refused too.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return minutes;
}

}  // namespace

IdleSettingReading read_idle_setting(const std::vector<std::string>& environment) {
  IdleSettingReading reading;
  std::optional<std::string> value = setting(environment, kIdleSetting);
  if (!value) {
    reading.limit = kDefaultIdleLimit;
    return reading;
  }
  std::optional<double> minutes = minutes_of(*value);
  if (!minutes) {
    reading.error = std::string(kIdleSetting) + "=" + *value + " is not a value it takes (minutes, such as 10 or 0.5; 0 for none)";
    return reading;
  }
  // Zero, however written ("0", "0.0"), leaves both the limit and the error empty, which callers
  // read as "off".
  if (*minutes == 0) return reading;
  // The cut to the longest limit is made while the value is still a double, because casting a huge
  // one to clock ticks would overflow. "0.05" gives 3 seconds; 99999999999999 minutes gives
  // 31,622,400 seconds, which is 366 days.
  std::chrono::duration<double> seconds(std::min(*minutes * 60, std::chrono::duration<double>(kLongestLimit).count()));
  reading.limit = std::chrono::duration_cast<terminal::Clock::duration>(seconds);
  return reading;
}

// The clock is read once, so both limits count from the same instant. The two messages are kept as
// views: their text must live until the run has ended.
void start_time_limits(Console& console, std::optional<terminal::Clock::duration> idle,
                       std::optional<std::chrono::seconds> time_left, std::string_view idle_message,
                       std::string_view time_up_message) {
  TimeLimits& limits = console.limits;
  terminal::TimePoint now = console.host.now();
  limits.idle = idle;
  if (limits.idle) limits.idle = at_most_longest(*limits.idle);
  limits.last_key = now;
  // Cleared first, so that a second call without a time left does not keep the earlier call's
  // deadline.
  limits.time_up.reset();
  if (time_left) limits.time_up = now + at_most_longest(*time_left);
  limits.idle_message = idle_message;
  limits.time_up_message = time_up_message;
}

// None means "no limit" and so loses to any real time. With a deadline at 5 s, last key at 0, idle
// 60 s and time up at 30 s, the result is 5 s; without the caller's deadline it is 30 s.
std::optional<terminal::TimePoint> limited_deadline(const Console& console, std::optional<terminal::TimePoint> deadline) {
  const TimeLimits& limits = console.limits;
  auto earlier = [](std::optional<terminal::TimePoint> a, std::optional<terminal::TimePoint> b) {
    if (!a) return b;
    if (!b) return a;
    return std::optional<terminal::TimePoint>(std::min(*a, *b));
  };
  if (limits.idle) deadline = earlier(deadline, limits.last_key + *limits.idle);
  return earlier(deadline, limits.time_up);
}

// Only the idle limit moves; time_up stays where start_time_limits put it.
void note_key_press(Console& console) { console.limits.last_key = console.host.now(); }

// The test is >= because a wait that wakes exactly on its deadline must count as over. Time left
// is looked at first, so it gives the reason when both limits have passed.
void end_when_time_is_up(Console& console) {
  const TimeLimits& limits = console.limits;
  terminal::TimePoint now = console.host.now();
  if (limits.time_up && now >= *limits.time_up) end_on_time_used_up(console);
  if (limits.idle && now >= limits.last_key + *limits.idle) end_on_idle(console);
}

}  // namespace console
