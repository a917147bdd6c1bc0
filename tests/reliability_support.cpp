// The BBS home, the measured and fault-injected pipe runs and the
// pseudo-terminal that hangs up, for the reliability tests.
#include "tests/reliability_support.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e::reliability {

namespace {

using SteadyClock = std::chrono::steady_clock;

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kAuditArch = 0;  // seccomp_available() says no
#endif

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::array<int, 2> make_pipe() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  return fds;
}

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

// What the child does between fork and exec to meet its faults; exit code
// 126 when it cannot.
void apply_faults_in_child(const Faults& faults, const FaultFilter& filter) {
  if (faults.file_size_limit) {
    rlimit limit{*faults.file_size_limit, *faults.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (faults.data_sync_error && !filter.install()) _exit(126);
}

bool write_all(int fd, std::string_view bytes) {
  detail::HeldSigpipe held;
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Reaps `pid` once its process descriptor says it has ended, with its
// resource use; none at the deadline.
std::optional<Finished> reap_measured(pid_t pid, int process_fd, SteadyClock::time_point deadline) {
  for (;;) {
    int wait_status = 0;
    rusage usage{};
    pid_t reaped = wait4(pid, &wait_status, WNOHANG, &usage);
    if (reaped == pid) {
      ExitStatus status = WIFEXITED(wait_status) ? exited_with(WEXITSTATUS(wait_status)) : killed_by(WTERMSIG(wait_status));
      return Finished{status, usage, SteadyClock::now()};
    }
    if (reaped < 0 && errno != EINTR) return std::nullopt;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd fd{process_fd, POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// ---- the BBS home

std::string screen_image_file(std::string_view title) {
  std::string image = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  for (int cell = 0; cell < 2000; ++cell) {
    bool in_title = cell < 80;
    auto index = static_cast<std::size_t>(cell);
    image += in_title && index < title.size() ? title[index] : ' ';
    image += in_title ? '\x1F' : '\x07';
  }
  return image;
}

BbsHome::BbsHome() {
  std::filesystem::create_directory(*this / "SCREENS");
  write_configuration(";VORLINDE\r\n" + (*this / "SCREENS") + "\r\n");
  write_bytes(*this / "SCREENS/EntrFrNL.bsv", screen_image_file("AANVRAAG"));
  write_bytes(*this / "SCREENS/EntrFrUK.bsv", screen_image_file("REQUEST FORM"));
  write_bytes(*this / "SCREENS/FileHead.bsv", screen_image_file("REQUESTS"));
}

std::optional<std::string> BbsHome::request_bytes() const {
  if (!std::filesystem::exists(request_file())) return std::nullopt;
  return host::testing::read_file(request_file());
}

void BbsHome::write_request_bytes(const std::string& bytes) const { write_bytes(request_file(), bytes); }

void BbsHome::write_configuration(const std::string& bytes) const { write_bytes(*this / "GaLmOr.cfg", bytes); }

ProgramRun BbsHome::run(const char* program, std::vector<std::string> arguments) const {
  ProgramRun run;
  run.program = program;
  run.arguments = std::move(arguments);
  set_variable(run.environment, "RA", path());
  return run;
}

std::string request_line(std::string_view file_name, std::string_view description, std::string_view mailbox) {
  return std::string(mailbox) + " - " + std::string(file_name) + " -> " + std::string(description) + "\r\n";
}

std::string form_answers(std::string_view file_name, std::string_view description, std::string_view mailbox) {
  return std::string(file_name) + "\r" + std::string(description) + "\r" + std::string(mailbox) + "\r";
}

// ---- measuring

std::chrono::microseconds processor_time(const rusage& usage) {
  auto of = [](const timeval& time) { return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec); };
  return of(usage.ru_utime) + of(usage.ru_stime);
}

std::size_t peak_memory(const rusage& usage) { return static_cast<std::size_t>(usage.ru_maxrss) * 1024; }

bool seccomp_available() {
  if (kAuditArch == 0) return false;
  FaultFilter filter(EIO);
  pid_t child = fork();
  if (child == 0) _exit(filter.install() ? 0 : 1);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- PipedChild

PipedChild::PipedChild(const ProgramRun& run, const Faults& faults) {
  std::array<int, 2> input = make_pipe();
  std::array<int, 2> output = make_pipe();
  std::array<int, 2> errors = make_pipe();
  detail::PreparedExec exec(run);
  FaultFilter filter(faults.data_sync_error.value_or(0));
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A new session: no controlling terminal, as a BBS door on a socket.
    setsid();
    if (dup2(input[0], STDIN_FILENO) < 0 || dup2(output[1], STDOUT_FILENO) < 0 || dup2(errors[1], STDERR_FILENO) < 0) {
      _exit(127);
    }
    apply_faults_in_child(faults, filter);
    exec.exec_in_child();
  }
  close(input[0]);
  close(output[1]);
  close(errors[1]);
  input_fd_ = input[1];
  output_fd_ = output[0];
  error_fd_ = errors[0];
  fcntl(output_fd_, F_SETFL, fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
  fcntl(error_fd_, F_SETFL, fcntl(error_fd_, F_GETFL) | O_NONBLOCK);
  process_fd_ = detail::open_process_fd(pid_);
}

PipedChild::~PipedChild() {
  if (!finished_) detail::kill_and_reap(pid_);
  close_fd(input_fd_);
  close_fd(output_fd_);
  close_fd(error_fd_);
  close_fd(process_fd_);
}

bool PipedChild::send(std::string_view bytes) { return input_fd_ >= 0 && write_all(input_fd_, bytes); }

void PipedChild::close_input() { close_fd(input_fd_); }

bool PipedChild::take_output(SteadyClock::time_point deadline) {
  std::array<pollfd, 2> fds = {{{output_fd_, POLLIN, 0}, {error_fd_, POLLIN, 0}}};
  if (output_fd_ < 0 && error_fd_ < 0) return false;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  if (poll(fds.data(), fds.size(), left > 0 ? static_cast<int>(left) : 0) <= 0) return true;
  auto drain = [](int& fd, std::string& into) {
    char buffer[16384];
    for (;;) {
      ssize_t count = read(fd, buffer, sizeof buffer);
      if (count > 0) {
        into.append(buffer, static_cast<std::size_t>(count));
      } else if (count < 0 && errno == EINTR) {
        continue;
      } else {
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) close_fd(fd);
        return;
      }
    }
  };
  if (fds[0].revents != 0) drain(output_fd_, output_);
  if (fds[1].revents != 0) drain(error_fd_, error_output_);
  return output_fd_ >= 0 || error_fd_ >= 0;
}

bool PipedChild::wait_for_output(std::string_view text, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (output_.find(text) != std::string::npos) return true;
    if (SteadyClock::now() >= deadline || !take_output(deadline)) return false;
  }
}

std::optional<Finished> PipedChild::wait_for_exit(std::chrono::milliseconds timeout) {
  if (finished_) return finished_;
  auto deadline = SteadyClock::now() + timeout;
  while (SteadyClock::now() < deadline && take_output(deadline)) {
  }
  finished_ = reap_measured(pid_, process_fd_, deadline);
  return finished_;
}

bool PipedChild::ended() const {
  if (finished_) return true;
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid != 0;
}

Finished run_piped(const ProgramRun& run, std::string_view input, std::string& output, const Faults& faults,
                   std::chrono::milliseconds timeout) {
  PipedChild child(run, faults);
  child.send(input);
  child.close_input();
  std::optional<Finished> finished = child.wait_for_exit(timeout);
  output = child.output();
  if (!finished) throw std::runtime_error(run.program + " still runs at the deadline; output: " + output);
  return *finished;
}

// ---- HangupTerminal

HangupTerminal::HangupTerminal(const ProgramRun& run, bool controlling) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int slave_fd = -1;
  if (openpty(&master_fd_, &slave_fd, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  fcntl(master_fd_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_fd, F_SETFD, FD_CLOEXEC);
  detail::PreparedExec exec(run);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(master_fd_);
    setsid();
    if (controlling && ioctl(slave_fd, TIOCSCTTY, 0) != 0) _exit(127);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (dup2(slave_fd, fd) < 0) _exit(127);
    }
    exec.exec_in_child();
  }
  close(slave_fd);
  fcntl(master_fd_, F_SETFL, fcntl(master_fd_, F_GETFL) | O_NONBLOCK);
  process_fd_ = detail::open_process_fd(pid_);
}

HangupTerminal::~HangupTerminal() {
  if (!finished_) detail::kill_and_reap(pid_);
  close_fd(master_fd_);
  close_fd(process_fd_);
}

bool HangupTerminal::send(std::string_view bytes) { return master_fd_ >= 0 && write_all(master_fd_, bytes); }

bool HangupTerminal::wait_for_output(std::string_view text, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (output_.find(text) != std::string::npos) return true;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0 || master_fd_ < 0) return false;
    pollfd fd{master_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[8192];
    ssize_t count = read(master_fd_, buffer, sizeof buffer);
    if (count > 0) {
      output_.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      return false;  // the program has closed the terminal
    }
  }
}

HangupTerminal::Hangup HangupTerminal::hang_up() {
  std::chrono::microseconds used = processor_time_of(pid_);
  close_fd(master_fd_);
  return Hangup{SteadyClock::now(), used};
}

std::optional<Finished> HangupTerminal::wait_for_exit(std::chrono::milliseconds timeout) {
  if (!finished_) finished_ = reap_measured(pid_, process_fd_, SteadyClock::now() + timeout);
  return finished_;
}

// ---- waiting on a process

std::chrono::microseconds processor_time_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in brackets may hold blanks; the fields follow it.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long user = 0;
  long long system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stoll(field);
    if (number == 15) system = std::stoll(field);
  }
  long ticks_per_second = sysconf(_SC_CLK_TCK);
  return std::chrono::microseconds((user + system) * 1000000 / ticks_per_second);
}

bool asleep_in_nanosleep(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  if (!(in >> call)) return false;
#ifdef SYS_nanosleep
  if (call == SYS_nanosleep) return true;
#endif
  return call == SYS_clock_nanosleep;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace e2e::reliability
