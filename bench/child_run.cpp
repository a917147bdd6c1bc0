// One child run: a pseudo-terminal or two pipes, a poll() loop that feeds
// and drains, and wait4() for the exit status and the peak resident size.
#include "bench/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <stdexcept>

namespace bench {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The parent's ends of the child's standard input and output (one
// descriptor for both on a pseudo-terminal).
struct Ends {
  int input = -1;
  int output = -1;
};

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Forks the child on a raw 80 x 25 pseudo-terminal. Raw from the start, so
// that input written before the program has set its own mode reaches it
// unchanged and is not echoed.
pid_t start_on_terminal(const e2e::detail::PreparedExec& exec, Ends& ends) {
  termios raw{};
  cfmakeraw(&raw);
  cfsetspeed(&raw, B38400);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, &raw, &size) != 0) throw std::runtime_error("openpty failed");
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    if (login_tty(slave) != 0) _exit(127);
    exec.exec_in_child();
  }
  close(slave);
  if (pid < 0) {
    close(master);
    throw std::runtime_error("fork failed");
  }
  set_nonblocking(master);
  ends.input = master;
  ends.output = master;
  return pid;
}

// Forks the child with pipes for standard input and output; its standard
// error goes nowhere.
pid_t start_on_pipes(const e2e::detail::PreparedExec& exec, Ends& ends) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (dup2(input[0], STDIN_FILENO) < 0 || dup2(output[1], STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0) {
      _exit(127);
    }
    setsid();  // no controlling terminal, as under a BBS's redirection
    exec.exec_in_child();
  }
  close(input[0]);
  close(output[1]);
  if (pid < 0) {
    close(input[1]);
    close(output[0]);
    throw std::runtime_error("fork failed");
  }
  set_nonblocking(input[1]);
  set_nonblocking(output[0]);
  ends.input = input[1];
  ends.output = output[0];
  return pid;
}

e2e::ExitStatus status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return e2e::exited_with(WEXITSTATUS(wait_status));
  return e2e::killed_by(WTERMSIG(wait_status));
}

}  // namespace

ChildResult run_child(const e2e::ProgramRun& run, const ChildOptions& options) {
  e2e::detail::PreparedExec exec(run);
  ChildResult result;
  Ends ends;
  auto started = SteadyClock::now();
  auto deadline = started + options.timeout;
  pid_t pid = options.connection == Connection::Terminal ? start_on_terminal(exec, ends) : start_on_pipes(exec, ends);
  bool shared = ends.input == ends.output;

  std::string_view input = options.input;
  std::size_t sent = 0;
  // How much of the input may go now.
  std::size_t released = 0;
  auto release = [&] {
    if (options.release_after.empty()) {
      released = input.size();
      return;
    }
    while (released < input.size() && released < options.release_after.size() &&
           options.release_after[released] <= result.output_bytes) {
      ++released;
    }
  };
  auto input_done = [&] {
    if (!shared && ends.input >= 0) {
      close(ends.input);  // through a pipe the input ends here
      ends.input = -1;
    }
  };
  if (input.empty()) input_done();
  release();

  bool stopped = false;
  char buffer[1 << 16];
  for (bool output_open = true; output_open;) {
    pollfd fds[2] = {{ends.output, POLLIN, 0}, {-1, POLLOUT, 0}};
    bool to_send = sent < released;
    if (to_send) {
      if (shared) {
        fds[0].events |= POLLOUT;
      } else {
        fds[1].fd = ends.input;
      }
    }
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) {
      result.timed_out = true;
      break;
    }
    int ready = poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;

    bool can_write = (shared ? fds[0].revents : fds[1].revents) & POLLOUT;
    if (can_write && to_send) {
      ssize_t written = write(ends.input, input.data() + sent, released - sent);
      if (written > 0) {
        sent += static_cast<std::size_t>(written);
        if (sent == input.size()) input_done();
      } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        sent = released = input.size();  // the child stopped reading for good
        input_done();
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      for (;;) {
        ssize_t count = read(ends.output, buffer, sizeof buffer);
        if (count > 0) {
          result.output_bytes += static_cast<std::size_t>(count);
          release();
          if (options.keep_output) result.output.append(buffer, static_cast<std::size_t>(count));
          if (options.stop_after_bytes != 0 && result.output_bytes >= options.stop_after_bytes) {
            result.elapsed = SteadyClock::now() - started;
            stopped = true;
            output_open = false;
            break;
          }
          continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) break;
        output_open = false;  // end of file, or EIO: the child has gone
        break;
      }
    }
  }

  if (stopped || result.timed_out) kill(pid, SIGKILL);
  int wait_status = 0;
  rusage usage{};
  while (wait4(pid, &wait_status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (!stopped) result.elapsed = SteadyClock::now() - started;
  result.status = status_of(wait_status);
  result.peak_resident_kib = usage.ru_maxrss;
  result.cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  if (ends.input >= 0 && !shared) close(ends.input);
  close(ends.output);
  return result;
}

}  // namespace bench
