// The deadline's timer: timer_create with a signal directed at this thread.
#include "host/deadline_timer.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "host/signals.h"

namespace host {

namespace {

// After the deadline the timer fires again at this interval, in case its
// first signal came just before the thread went to sleep in the call.
constexpr std::chrono::milliseconds kDeadlineRepeat{10};

timespec timespec_of(std::chrono::nanoseconds length) {
  return {static_cast<time_t>(length.count() / 1000000000), static_cast<long>(length.count() % 1000000000)};
}

int deadline_signal() { return SIGRTMIN; }

void on_deadline(int) {}

timer_t g_running_timer{};

// In the handler of a terminating signal or a break: timer_settime is
// async-signal-safe.
void deadline_now() {
  itimerspec soon{};
  soon.it_value = timespec_of(std::chrono::milliseconds(1));
  soon.it_interval = timespec_of(kDeadlineRepeat);
  timer_settime(g_running_timer, 0, &soon, nullptr);
}

// The deadline's signal only interrupts the call: no SA_RESTART.
void install_deadline_handler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_handler = on_deadline;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(deadline_signal(), &action, nullptr);
  });
}

}  // namespace

DeadlineTimer::DeadlineTimer(std::chrono::milliseconds wait) {
  install_deadline_handler();
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = deadline_signal();
  event._sigev_un._tid = gettid();
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
    error_ = errno;
    return;
  }
  created_ = true;
  sigset_t deadline_only;
  sigemptyset(&deadline_only);
  sigaddset(&deadline_only, deadline_signal());
  pthread_sigmask(SIG_UNBLOCK, &deadline_only, &saved_mask_);
  restart(wait);
  g_running_timer = timer_;
  set_termination_kick(deadline_now);
}

void DeadlineTimer::restart(std::chrono::milliseconds wait) {
  if (!created_) return;
  itimerspec when{};
  // A zero it_value would disarm the timer: the deadline that has come is
  // one nanosecond away.
  when.it_value = timespec_of(std::max<std::chrono::nanoseconds>(wait, std::chrono::nanoseconds(1)));
  when.it_interval = timespec_of(kDeadlineRepeat);
  if (timer_settime(timer_, 0, &when, nullptr) != 0) error_ = errno;
}

DeadlineTimer::~DeadlineTimer() {
  if (!created_) return;
  set_termination_kick(nullptr);
  timer_delete(timer_);
  pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

}  // namespace host
