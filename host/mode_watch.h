// When to look again whether something changed the terminal's settings
// under a waiting door. A telnet server in front of the door (telnetd on a
// pseudo-terminal) may switch byte stripping on a while after the door has
// started, or in answer to what the door sent, while the door already
// sleeps waiting for a key; a byte typed then loses its high bit. So the
// wait wakes at growing intervals, from 5 ms up, for a few seconds after
// the start and after each output, and puts raw mode back where it was
// changed. Pure: the time is passed in.
#pragma once

#include <chrono>
#include <optional>

#include "host/host.h"

namespace host {

inline constexpr std::chrono::milliseconds kFirstModeCheck{5};
// How long after the start or an output the checks go on; they come about
// ten times in that while.
inline constexpr std::chrono::seconds kModeWatchTime{3};

class ModeWatch {
 public:
  // At the start and after each output: checks from now on.
  void restart(terminal::TimePoint now) {
    interval_ = kFirstModeCheck;
    next_ = now + interval_;
    until_ = now + kModeWatchTime;
  }
  // When the next check is due; none once the watch time is over.
  std::optional<terminal::TimePoint> next() const { return next_; }
  // Whether a check is due at `now`; if so, the one after it is set (twice
  // as far off, the last one at the end of the watch time), or none once
  // that is reached.
  bool due(terminal::TimePoint now) {
    if (!next_ || now < *next_) return false;
    interval_ *= 2;
    next_ = now + interval_;
    if (*next_ > until_) next_ = now < until_ ? std::optional<terminal::TimePoint>(until_) : std::nullopt;
    return true;
  }

 private:
  std::chrono::milliseconds interval_ = kFirstModeCheck;
  std::optional<terminal::TimePoint> next_;
  terminal::TimePoint until_{};
};

}  // namespace host
