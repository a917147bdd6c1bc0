// Starting and reaping the programs under test: the one fork and exec of
// the test support.
#include "tests/support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace e2e {

std::vector<std::string> default_environment() { return {"TERM=xterm-256color", "LANG=C.UTF-8"}; }

namespace {

bool entry_is_named(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

}  // namespace

void set_variable(std::vector<std::string>& environment, std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  auto found = std::find_if(environment.begin(), environment.end(),
                            [&](const std::string& existing) { return entry_is_named(existing, name); });
  if (found != environment.end()) {
    *found = entry;
  } else {
    environment.push_back(entry);
  }
}

void unset_variable(std::vector<std::string>& environment, std::string_view name) {
  std::erase_if(environment, [&](const std::string& existing) { return entry_is_named(existing, name); });
}

ExitStatus exited_with(int code) { return ExitStatus{true, code, 0}; }
ExitStatus killed_by(int signal) { return ExitStatus{false, 0, signal}; }

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  if (status.exited) return out << "exit code " << status.code;
  return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

namespace {

using SteadyClock = std::chrono::steady_clock;

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

Pipe make_pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  return Pipe{fds[0], fds[1]};
}

// Both ends of a TCP connection on loopback, the port chosen by the kernel.
struct TcpConnection {
  int client = -1;    // the test's
  int accepted = -1;  // the program's
};

// A socket listening on loopback, on a port chosen by the kernel.
struct Listener {
  int fd = -1;
  sockaddr_in address{};
};

Listener loopback_listener() {
  Listener listener;
  listener.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  listener.address.sin_family = AF_INET;
  listener.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof listener.address;
  auto* address = reinterpret_cast<sockaddr*>(&listener.address);
  if (listener.fd < 0 || bind(listener.fd, address, sizeof listener.address) != 0 || listen(listener.fd, 1) != 0 ||
      getsockname(listener.fd, address, &length) != 0) {
    throw std::runtime_error("no loopback listener");
  }
  return listener;
}

TcpConnection tcp_connection() {
  auto [listener, address] = loopback_listener();
  TcpConnection connection;
  connection.client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection.client < 0 || connect(connection.client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the loopback listener");
  }
  connection.accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  if (connection.accepted < 0) throw std::runtime_error("accept failed");
  return connection;
}

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kAuditArch = 0;  // seccomp_available() says no
#endif

// A seccomp program that makes fdatasync on a descriptor from 3 up (the
// files; 0 to 2 are the terminal or the pipes) fail with `error`. Nothing
// else is touched: the sanitizers' runtime writes to pipes of its own.
class FaultFilter {
 public:
  explicit FaultFilter(int error) {
    auto failure = static_cast<std::uint32_t>(SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA));
    instructions_ = {{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(SYS_fdatasync), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The low half of the first argument, the descriptor (little-endian).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, failure),
    }};
    program_.len = static_cast<unsigned short>(instructions_.size());
    program_.filter = instructions_.data();
  }
  FaultFilter(const FaultFilter&) = delete;
  FaultFilter& operator=(const FaultFilter&) = delete;

  // In the child, before exec: async-signal-safe system calls only.
  bool install() const {
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program_, 0, 0) == 0;
  }

 private:
  std::array<sock_filter, 10> instructions_{};
  sock_fprog program_{};
};

// Everything execve needs, built before fork so that the child allocates
// nothing; and what the child does between fork and exec once its
// descriptors are in place.
class PreparedExec {
 public:
  PreparedExec(const ProgramRun& run, const StartOptions& options)
      : run_(run), options_(options), filter_(options.faults.data_sync_error.value_or(0)) {
    argv_.push_back(run_.program.data());
    for (std::string& argument : run_.arguments) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    for (std::string& entry : run_.environment) envp_.push_back(entry.data());
    envp_.push_back(nullptr);
  }

  // In the child: takes standard input from the file or closes it, applies
  // the faults, enters the working directory, gives every signal its
  // default disposition and unblocks them, and runs the program.
  [[noreturn]] void exec_in_child() const {
    if (options_.input_file) {
      int input = open(options_.input_file->c_str(), O_RDONLY);
      if (input < 0 || dup2(input, STDIN_FILENO) < 0) _exit(127);
      close(input);
    }
    if (options_.input_closed) close(STDIN_FILENO);
    if (const auto& limit = options_.faults.open_files_limit) {
      // The limit counts from the three standard streams: what the test
      // runner left open (ctest's log, say) does not go across.
      // The handed socket's number is left as it is.
      if (close_range(3, kHandedSocket - 1, CLOSE_RANGE_CLOEXEC) != 0 ||
          close_range(kHandedSocket + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        _exit(126);
      }
      rlimit both{*limit, *limit};
      if (setrlimit(RLIMIT_NOFILE, &both) != 0) _exit(126);
    }
    if (int kept = options_.left_open_at_handle; kept >= 0) {
      if (kept == kHandedSocket ? fcntl(kept, F_SETFD, 0) != 0 : dup2(kept, kHandedSocket) < 0) _exit(127);
    }
    if (const auto& limit = options_.faults.file_size_limit) {
      rlimit both{*limit, *limit};
      if (setrlimit(RLIMIT_FSIZE, &both) != 0) _exit(126);
    }
    if (const auto& limit = options_.faults.address_space_limit) {
      rlimit both{*limit, *limit};
      if (setrlimit(RLIMIT_AS, &both) != 0) _exit(126);
    }
    if (options_.faults.data_sync_error && !filter_.install()) _exit(126);
    if (!run_.working_directory.empty() && chdir(run_.working_directory.c_str()) != 0) _exit(127);
    // An ignored signal stays ignored across exec: the program must find the
    // dispositions a login shell would give it, whatever runs the tests.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(run_.program.c_str(), argv_.data(), envp_.data());
    _exit(127);
  }

 private:
  ProgramRun run_;
  StartOptions options_;
  FaultFilter filter_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// A write to a child that has ended must not take the test down with
// SIGPIPE: the signal is held while this lives and any that came is taken.
class HeldSigpipe {
 public:
  HeldSigpipe() {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
  }
  ~HeldSigpipe() {
    timespec no_wait{};
    while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldSigpipe(const HeldSigpipe&) = delete;
  HeldSigpipe& operator=(const HeldSigpipe&) = delete;

 private:
  sigset_t pipe_only_;
  sigset_t previous_;
};

ExitStatus status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return exited_with(WEXITSTATUS(wait_status));
  return killed_by(WTERMSIG(wait_status));
}

}  // namespace

std::chrono::microseconds processor_time(const rusage& usage) {
  auto of = [](const timeval& time) { return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec); };
  return of(usage.ru_utime) + of(usage.ru_stime);
}

std::size_t peak_memory(const rusage& usage) { return static_cast<std::size_t>(usage.ru_maxrss) * 1024; }

bool seccomp_available() {
  if (kAuditArch == 0) return false;
  ProgramRun run;
  run.program = "/bin/true";
  StartOptions options;
  options.connection = Connection::Pipes;
  options.faults.data_sync_error = EIO;
  ChildProcess probe(run, options);
  std::optional<Finished> finished = probe.reap_until(SteadyClock::now() + kDefaultTimeout);
  return finished && finished->status == exited_with(0);
}

// ---- ChildProcess

ChildProcess::ChildProcess(const ProgramRun& run, const StartOptions& options) {
  if (options.connection == Connection::Terminal) {
    start_on_terminal(run, options);
  } else {
    start_on_streams(run, options);
  }
  process_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

void ChildProcess::start_on_terminal(const ProgramRun& run, const StartOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.size.rows);
  size.ws_col = static_cast<unsigned short>(options.size.columns);
  termios raw{};
  cfmakeraw(&raw);
  cfsetspeed(&raw, B38400);
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, options.raw_terminal ? &raw : nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // No other child may inherit either end: a stray copy of the slave would
  // keep the terminal open after the program has ended.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave, &settings_at_start_);
  if (!options.typed_ahead.empty() && write(master, options.typed_ahead.data(), options.typed_ahead.size()) !=
                                          static_cast<ssize_t>(options.typed_ahead.size())) {
    throw std::runtime_error("typing ahead failed");
  }
  PreparedExec exec(run, options);
  pid_ = fork();
  if (pid_ < 0) {
    close(master);
    close(slave);
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    close(master);
    setsid();
    if (options.controlling_terminal && ioctl(slave, TIOCSCTTY, 0) != 0) _exit(127);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (dup2(slave, fd) < 0) _exit(127);
    }
    exec.exec_in_child();
  }
  close(slave);
  set_nonblocking(master);
  input_ = output_ = error_ = master;
}

void ChildProcess::start_on_streams(const ProgramRun& given_run, const StartOptions& options) {
  ProgramRun run = given_run;
  Pipe input;
  Pipe output;
  int handed = -1;
  std::optional<Listener> listener;
  if (options.connection == Connection::DialledTcp) {
    listener = loopback_listener();
    set_variable(run.environment, "VOR_CONNECTION",
                 "tcp:127.0.0.1:" + std::to_string(ntohs(listener->address.sin_port)));
    int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    input = Pipe{nothing, -1};
    output = Pipe{-1, nothing};
  } else if (options.connection == Connection::TcpSocket) {
    TcpConnection connection = tcp_connection();
    input = Pipe{connection.accepted, connection.client};
    output = Pipe{connection.client, connection.accepted};
  } else if (options.connection == Connection::HandedSocket) {
    TcpConnection connection = tcp_connection();
    handed = connection.accepted;
    int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    input = Pipe{nothing, connection.client};
    output = Pipe{connection.client, nothing};
  } else {
    input = make_pipe();
    output = make_pipe();
  }
  Pipe errors = options.discard_error_output ? Pipe{} : make_pipe();
  int error_sink = options.discard_error_output ? open("/dev/null", O_WRONLY | O_CLOEXEC) : errors.write_end;
  PreparedExec exec(run, options);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setsid();  // no controlling terminal: nothing reaches the tester's own
    if (dup2(input.read_end, STDIN_FILENO) < 0 || dup2(output.write_end, STDOUT_FILENO) < 0 ||
        dup2(error_sink, STDERR_FILENO) < 0) {
      _exit(127);
    }
    // Left open across exec, as the BBS leaves the accepted connection.
    if (handed >= 0) {
      bool in_place = handed == kHandedSocket;
      if (in_place ? fcntl(handed, F_SETFD, 0) != 0 : dup2(handed, kHandedSocket) < 0) _exit(127);
    }
    exec.exec_in_child();
  }
  if (handed >= 0) close(handed);
  close(input.read_end);
  if (output.write_end != input.read_end) close(output.write_end);
  close(error_sink);
  input_ = input.write_end;
  output_ = output.read_end;
  error_ = errors.read_end;
  if (listener) {
    // The program's connection, once it has made it; none (-1) if it does
    // not come before the deadline.
    pollfd ready{listener->fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(kDefaultTimeout.count())) > 0) {
      input_ = output_ = accept4(listener->fd, nullptr, nullptr, SOCK_CLOEXEC);
    }
    close(listener->fd);
  }
  for (int fd : {input_, output_, error_}) {
    if (fd >= 0) set_nonblocking(fd);
  }
}

ChildProcess::~ChildProcess() {
  if (!finished_) {
    kill(pid_, SIGKILL);
    int wait_status = 0;
    while (waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
    }
  }
  close_input();
  close_output();
  close_error_output();
  close_fd(process_fd_);
}

void ChildProcess::close_input() {
  bool shared = input_ == output_;
  if (shared) {
    // The one terminal descriptor: closing it drops the line.
    close_fd(input_);
    output_ = error_ = -1;
  } else {
    close_fd(input_);
  }
}

void ChildProcess::close_output() {
  if (output_ == input_) return close_input();
  close_fd(output_);
}

void ChildProcess::close_error_output() {
  if (error_ == input_) return close_input();
  close_fd(error_);
}

void ChildProcess::resize(TerminalSize size) {
  winsize new_size{};
  new_size.ws_row = static_cast<unsigned short>(size.rows);
  new_size.ws_col = static_cast<unsigned short>(size.columns);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  if (ioctl(output_, TIOCSWINSZ, &new_size) != 0) throw std::runtime_error("TIOCSWINSZ failed");
}

std::optional<Finished> ChildProcess::reap_until(SteadyClock::time_point deadline) {
  if (finished_) return finished_;
  for (;;) {
    int wait_status = 0;
    rusage usage{};
    // Without process descriptors (an old kernel) only a blocking wait is left.
    pid_t reaped = wait4(pid_, &wait_status, process_fd_ < 0 ? 0 : WNOHANG, &usage);
    if (reaped == pid_) {
      finished_ = Finished{status_of(wait_status), usage, SteadyClock::now()};
      return finished_;
    }
    if (reaped < 0 && errno != EINTR) return std::nullopt;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd fd{process_fd_, POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

bool ChildProcess::ended() const {
  if (finished_) return true;
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid != 0;
}

bool send_all(int fd, std::string_view bytes, SteadyClock::time_point deadline, std::initializer_list<int> outputs,
              const std::function<void()>& take_output) {
  HeldSigpipe held;
  while (!bytes.empty()) {
    if (fd < 0) return false;
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) return false;
    // The program is not reading: take in its output while waiting for
    // room, so that neither side blocks on the other.
    std::vector<pollfd> fds = {{fd, POLLOUT, 0}};
    for (int output : outputs) {
      if (output >= 0) fds.push_back({output, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), static_cast<int>(left)) <= 0) continue;
    bool readable = std::any_of(fds.begin() + 1, fds.end(), [](const pollfd& p) { return p.revents != 0; });
    if (readable) take_output();
  }
  return true;
}

}  // namespace e2e
