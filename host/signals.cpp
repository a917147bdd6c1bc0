// Signal handlers that note and wake; fatal signals restore the terminal
// first and then end the process as the signal would.
#include "host/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/terminal_mode.h"

namespace host {

namespace {

volatile sig_atomic_t g_break_noted = 0;
volatile sig_atomic_t g_resize_noted = 0;
volatile sig_atomic_t g_termination_signal = 0;
int g_wake_pipe[2] = {-1, -1};
void (*volatile g_termination_kick)() = nullptr;
const TerminalMode* g_mode = nullptr;
const char* g_reset_bytes = nullptr;
int g_reset_length = 0;

constexpr int kNotedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

void wake() {
  if (g_wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_wake_pipe[1], &byte, 1);
  }
}

void note_signal(int signal_number) {
  int saved_errno = errno;  // the interrupted code may be about to read it
  if (signal_number == SIGINT) {
    g_break_noted = 1;
  } else if (signal_number == SIGWINCH) {
    g_resize_noted = 1;
  } else if (g_termination_signal == 0) {
    g_termination_signal = signal_number;
  }
  wake();
  if (signal_number != SIGWINCH) {
    if (void (*kick)() = g_termination_kick) kick();
  }
  errno = saved_errno;
}

void fatal_signal(int signal_number) {
  if (g_mode != nullptr) g_mode->restore();
  if (g_reset_bytes != nullptr) {
    [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, g_reset_bytes, static_cast<size_t>(g_reset_length));
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a noted signal also interrupts a blocking call; but a
  // resize only matters to the input wait, which the pipe wakes anyway.
  action.sa_flags = signal_number == SIGWINCH ? SA_RESTART : 0;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers(const TerminalMode* mode, const char* reset_bytes, int reset_length) {
  g_mode = mode;
  g_reset_bytes = reset_bytes;
  g_reset_length = reset_length;
  if (g_wake_pipe[0] < 0 && pipe(g_wake_pipe) == 0) {
    for (int fd : g_wake_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int signal_number : kNotedSignals) set_handler(signal_number, note_signal);
  for (int signal_number : kFatalSignals) set_handler(signal_number, fatal_signal);
  // A file-size limit then shows as EFBIG ("Disk full") instead of killing us;
  // a closed standard output shows as EPIPE on write.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

void remove_signal_handlers() {
  for (int signal_number : kNotedSignals) signal(signal_number, SIG_DFL);
  for (int signal_number : kFatalSignals) signal(signal_number, SIG_DFL);
  g_mode = nullptr;
  g_reset_bytes = nullptr;
}

int signal_wake_fd() { return g_wake_pipe[0]; }

bool take_break_signal() {
  if (g_break_noted == 0) return false;
  g_break_noted = 0;
  return true;
}

bool take_resize_signal() {
  if (g_resize_noted == 0) return false;
  g_resize_noted = 0;
  return true;
}

bool break_signal_noted() { return g_break_noted != 0; }

int pending_termination_signal() { return g_termination_signal; }

void set_termination_kick(void (*kick)()) { g_termination_kick = kick; }

void drain_signal_wake() {
  char buffer[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace host
