// A deadline for a blocking call that has no timeout of its own (a lock
// wait, a write to a descriptor that blocks): a timer of this thread whose
// signal interrupts the call once the wait is over.
#pragma once

#include <signal.h>
#include <time.h>

#include <chrono>

namespace host {

// Sends this thread the deadline's signal once `wait` has passed, and again
// and again after that, for as long as it lives; a blocking call then ends
// with EINTR. A terminating signal or a break (SIGINT) brings the deadline
// forward to at once, so the call ends even when that signal came just
// before it began; the caller looks at the signal and may restart the timer.
// One lives at a time.
class DeadlineTimer {
 public:
  explicit DeadlineTimer(std::chrono::milliseconds wait);
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  // The deadline is `wait` from now on.
  void restart(std::chrono::milliseconds wait);

  // Why the timer could not be set; 0 when it runs.
  int error() const { return error_; }

 private:
  timer_t timer_{};
  bool created_ = false;
  int error_ = 0;
  sigset_t saved_mask_{};
};

}  // namespace host
