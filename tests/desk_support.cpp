// Running vordesk and vorlinde for the desk's end-to-end tests.
#include "tests/desk_support.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "tests/doubles/test_directory.h"
#include "tools/vordesk/request_lines.h"

namespace e2e::desk {

DeskResult run_desk(const BbsHome& home, std::vector<std::string> arguments, std::vector<std::string> variables,
                    const char* program, const Faults& faults) {
  ProgramRun run = home.run(program, std::move(arguments));
  for (const std::string& entry : variables) {
    std::size_t equals = entry.find('=');
    set_variable(run.environment, entry.substr(0, equals), entry.substr(equals + 1));
  }
  PipedChild child(run, faults);
  child.close_input();
  std::optional<Finished> finished = child.wait_for_exit();
  DeskResult result;
  if (finished) result.status = finished->status;
  result.out = child.output();
  result.err = child.error_output();
  return result;
}

namespace {

ProgramRun watch_run(const BbsHome& home, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "watch");
  ProgramRun run = home.run(VORDESK_PATH, std::move(arguments));
  set_variable(run.environment, "LC_ALL", "C.UTF-8");
  return run;
}

StartOptions on_pipes() {
  StartOptions options;
  options.connection = Connection::Pipes;
  return options;
}

}  // namespace

RunningWatch::RunningWatch(const BbsHome& home, std::vector<std::string> arguments)
    : child_(watch_run(home, std::move(arguments)), on_pipes()) {}

bool RunningWatch::take_output(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  std::array<pollfd, 2> fds = {{{child_.output(), POLLIN, 0}, {child_.error_output(), POLLIN, 0}}};
  if (left.count() <= 0 || poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) return false;
  bool open = false;
  for (std::size_t index = 0; index < fds.size(); ++index) {
    if (fds[index].revents == 0) {
      open = true;
      continue;
    }
    char buffer[4096];
    ssize_t got = read(fds[index].fd, buffer, sizeof buffer);
    if (got > 0) (index == 0 ? output_ : error_output_).append(buffer, static_cast<std::size_t>(got));
    // Non-blocking: nothing there yet is no end.
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR))) open = true;
  }
  return open;
}

bool RunningWatch::wait_for(const std::string& text, const std::string& in) {
  auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (in.find(text) == std::string::npos) {
    if (!take_output(deadline)) return false;
  }
  return true;
}

bool RunningWatch::wait_for_output(const std::string& text) { return wait_for(text, output_); }
bool RunningWatch::wait_for_error_output(const std::string& text) { return wait_for(text, error_output_); }

HeldLock::HeldLock(const std::string& path, bool exclusive)
    : descriptor_(open(path.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC)), exclusive_(exclusive) {}

HeldLock::~HeldLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool HeldLock::lock() {
  struct flock whole {};
  whole.l_type = exclusive_ ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  return descriptor_ >= 0 && fcntl(descriptor_, F_OFD_SETLKW, &whole) == 0;
}

bool HeldLock::unlock() {
  struct flock whole {};
  whole.l_type = F_UNLCK;
  whole.l_whence = SEEK_SET;
  return fcntl(descriptor_, F_OFD_SETLK, &whole) == 0;
}

bool HeldLock::append(const std::string& bytes) {
  off_t end = lseek(descriptor_, 0, SEEK_END);
  return end >= 0 && pwrite(descriptor_, bytes.data(), bytes.size(), end) == static_cast<ssize_t>(bytes.size());
}

bool place_request(const BbsHome& home, const std::string& file_name, const std::string& description,
                   const std::string& mailbox) {
  PipeOptions answers;
  answers.input_bytes = reliability::form_answers(file_name, description, mailbox);
  PipeResult placed = run_with_pipes(home.run(VORLINDE_PATH), answers);
  return placed.status == exited_with(0) && placed.output.find(" in module ") == std::string::npos;
}

std::vector<std::string> request_lines(const BbsHome& home) {
  std::vector<std::string> lines;
  for (const vordesk::StoredLine& line : vordesk::split_request_lines(home.request_bytes().value_or("")).lines) {
    lines.push_back(line.stored);
  }
  return lines;
}

vordesk::DoneLog done_log(const BbsHome& home) {
  return vordesk::parse_done_log(host::testing::read_file(home / "FILEREQ.DONE"));
}

}  // namespace e2e::desk
