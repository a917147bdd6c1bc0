// fork, exec and wait for the command of one request.
#include "tools/vordesk/request_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bbs/request_file.h"
#include "console/environment.h"
#include "host/host_file.h"
#include "tools/vordesk/desk_error.h"

namespace vordesk {

namespace {

constexpr std::string_view kPrefix = "VOR_REQUEST_";

// The line on standard input without a pipe that a command which never
// reads could block: an anonymous file, positioned at its start.
host::FileHandle input_holding(std::string_view bytes) {
  host::FileHandle file(memfd_create("vordesk-request", MFD_CLOEXEC));
  if (!file.is_open()) return file;
  host::IoOutcome put = host::write_to_descriptor(file.descriptor(), bytes);
  if (put.error != 0 || put.count != bytes.size() || lseek(file.descriptor(), 0, SEEK_SET) != 0) return host::FileHandle();
  return file;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::vector<std::string> request_environment(const std::vector<std::string>& environment, std::size_t number,
                                             const StoredLine& line, const TerminalText& text) {
  std::vector<std::string> result;
  for (const std::string& entry : environment) {
    if (!entry.starts_with(kPrefix)) result.push_back(entry);
  }
  std::string read = line.text();
  result.push_back("VOR_REQUEST_NUMBER=" + std::to_string(number));
  result.push_back("VOR_REQUEST_LINE=" + text(read));
  if (std::optional<bbs::RequestEntry> fields = bbs::parse_request_line(read)) {
    result.push_back("VOR_REQUEST_MAILBOX=" + text(fields->mailbox));
    result.push_back("VOR_REQUEST_FILE_NAME=" + text(fields->file_name));
    result.push_back("VOR_REQUEST_DESCRIPTION=" + text(fields->description));
  }
  return result;
}

CommandSearch find_command(const std::string& name, const std::vector<std::string>& environment) {
  CommandSearch search;
  auto look_at = [&search](const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    if (S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0) {
      search.path = path;
      return true;
    }
    // exec goes on through PATH past a file it may not run.
    if (!search.not_executable) search.not_executable = path;
    return false;
  };
  if (name.find('/') != std::string::npos) {
    look_at(name);
    return search;
  }
  // The first PATH entry, as getenv finds it; an empty one counts as none.
  std::string path = console::setting(environment, "PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = path.find(':', start);
    std::string directory = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (look_at((directory.empty() ? "." : directory) + "/" + name) || colon == std::string::npos) return search;
    start = colon + 1;
  }
}

std::string command_problem(const std::string& name, const CommandSearch& search) {
  if (search.not_executable) return *search.not_executable + " was found but is not an executable file";
  return name + " was not found";
}

std::optional<std::string> run_for_request(const std::vector<std::string>& command,
                                           const std::vector<std::string>& environment, std::size_t number,
                                           const StoredLine& line, const TerminalText& text) {
  std::string which = "the command for request " + std::to_string(number);
  CommandSearch found = find_command(command.front(), environment);
  if (!found.path) return which + " cannot run: the command " + command_problem(command.front(), found);
  const std::optional<std::string>& program = found.path;
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = request_environment(environment, number, line, text);
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<char*> envp = pointers_to(variables);
  host::FileHandle input = input_holding(line.stored + "\n");
  int report[2];
  if (!input.is_open() || pipe2(report, O_CLOEXEC) != 0) {
    return which + " could not be started: " + host_error_text(errno);
  }
  pid_t child = fork();
  if (child == 0) {
    // The command starts with the signals as a shell would give them.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (dup2(input.descriptor(), STDIN_FILENO) >= 0) execve(program->c_str(), argv.data(), envp.data());
    int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    _exit(127);
  }
  int fork_error = errno;
  input.close();
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return which + " could not be started: " + host_error_text(fork_error);
  }
  int exec_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) return which + " could not be started: " + host_error_text(exec_error);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  if (WIFEXITED(status)) return which + " ended with exit status " + std::to_string(WEXITSTATUS(status));
  return which + " was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
}

}  // namespace vordesk
