// The output wait: a non-blocking descriptor waits in poll() beside the
// signal pipe; a blocking one waits in write(), which the deadline's timer
// (host/deadline_timer.*) interrupts, and a terminating signal with it.
#include "host/caller_output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/deadline_timer.h"
#include "host/signals.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// A signal that ends the run: SIGTERM, SIGHUP, SIGQUIT, or a Ctrl+Break
// (which stays noted for the program to act on).
bool run_ending_signal_noted() { return pending_termination_signal() != 0 || break_signal_noted(); }

// What the caller is still given from its last taken byte on.
std::chrono::milliseconds patience_now(std::chrono::milliseconds patience) {
  return run_ending_signal_noted() ? std::min(patience, kPatienceAfterSignal) : patience;
}

CallerWrite given_up() { return run_ending_signal_noted() ? CallerWrite::Signalled : CallerWrite::Stuck; }

// Sleeps until the descriptor takes more, a signal is noted or `left` has
// passed; false when poll() itself fails.
bool wait_writable(int descriptor, std::chrono::milliseconds left) {
  pollfd fds[2] = {{descriptor, POLLOUT, 0}, {signal_wake_fd(), POLLIN, 0}};
  int ready = poll(fds, signal_wake_fd() >= 0 ? 2 : 1, static_cast<int>(left.count()));
  if (ready < 0) return errno == EINTR;
  // The signal's note stays where the input wait looks for it.
  if (ready > 0 && fds[1].revents != 0) drain_signal_wake();
  return true;
}

}  // namespace

CallerWrite write_to_caller(int descriptor, std::string_view bytes, std::chrono::milliseconds patience) {
  if (bytes.empty()) return CallerWrite::Written;
  Clock::time_point last_taken = Clock::now();
  auto left = [&] {
    return patience_now(patience) - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_taken);
  };
  // Without a timer (none left to create) a blocking write waits as it
  // always did.
  DeadlineTimer timer(patience_now(patience));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      last_taken = Clock::now();
      timer.restart(patience_now(patience));
      continue;
    }
    if (put == 0) return CallerWrite::Failed;
    bool must_wait = errno == EAGAIN || errno == EWOULDBLOCK;
    if (!must_wait && errno != EINTR) return CallerWrite::Failed;
    // Interrupted (the timer, a signal) or told to wait: the clock decides.
    std::chrono::milliseconds remaining = left();
    if (remaining <= std::chrono::milliseconds::zero()) return given_up();
    timer.restart(remaining);
    if (must_wait && !wait_writable(descriptor, remaining)) return CallerWrite::Failed;
  }
  return CallerWrite::Written;
}

}  // namespace host
