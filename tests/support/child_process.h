// Starting a built program as a child process for the end-to-end tests and
// the benchmarks: what to run (program, arguments, environment, working
// directory), how to connect it (a pseudo-terminal of any size or pipes,
// with the faults a test asks for) and how it ended. The terminal harness,
// the pipe runner and the benchmarks' runner all start programs here.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/frame.h"

namespace e2e {

using namespace std::chrono_literals;

// Generous enough for a sanitizer build on a busy machine; a passing test
// never waits this long, only a failing one does.
constexpr std::chrono::milliseconds kDefaultTimeout = 10s;

// The environment every run starts from: nothing of the test's own, only a
// UTF-8 xterm.
std::vector<std::string> default_environment();
// Sets NAME=value in `environment`: replaces the entry of that name where it
// stands, else appends it.
void set_variable(std::vector<std::string>& environment, std::string_view name, std::string_view value);
// Removes every entry named `name`.
void unset_variable(std::vector<std::string>& environment, std::string_view name);

// One run of a program.
struct ProgramRun {
  std::string program;                                    // path of the executable
  std::vector<std::string> arguments;                     // after the program name
  std::vector<std::string> environment = default_environment();  // exact entries, in order
  std::string working_directory;                          // empty: the test's own
};

// How a child ended.
struct ExitStatus {
  bool exited = false;   // ended through exit(); `code` is valid
  int code = 0;          // exit code
  int signal = 0;        // the signal that ended it, when !exited
  bool operator==(const ExitStatus&) const = default;
};
ExitStatus exited_with(int code);
ExitStatus killed_by(int signal);
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// How a child ended, with its own resource use.
struct Finished {
  ExitStatus status;
  rusage usage{};                               // from wait4
  std::chrono::steady_clock::time_point ended;  // when it was reaped
};
// Processor time, user and system together.
std::chrono::microseconds processor_time(const rusage& usage);
// The largest resident set, in bytes.
std::size_t peak_memory(const rusage& usage);

// The cells of a terminal; the programs' console by default.
struct TerminalSize {
  int rows = terminal::kRows;
  int columns = terminal::kColumns;
};

// Where the program's standard input, output and error go.
enum class Connection {
  Terminal,  // all three on a pseudo-terminal: full-screen mode
  Pipes,     // each on a pipe of its own, in a new session without a
             // controlling terminal, as a BBS door on redirected handles
  TcpSocket, // input and output one TCP connection on loopback (the test
             // holds the other end), error on a pipe, no controlling
             // terminal: a socket door
  HandedSocket,  // a TCP connection on loopback left open at descriptor
                 // kHandedSocket, input and output /dev/null, error on a
                 // pipe, no controlling terminal: a socket-handle door, as a
                 // BBS starts one that names the socket in DOOR32.SYS
  DialledTcp,    // the program connects to a loopback port the test listens
                 // on, named in VOR_CONNECTION=tcp:127.0.0.1:PORT; input and
                 // output /dev/null, error on a pipe: a door a BBS gives a
                 // port to connect to
};
constexpr int kHandedSocket = 5;

// Faults the kernel puts into the program's file writes, set in the child
// before exec; root is not stopped by file permissions, so neither relies on
// them. A file-size limit (RLIMIT_FSIZE: the programs ignore SIGXFSZ, so
// the write fails with EFBIG, after a short write when part of it fits),
// and a seccomp filter that makes fdatasync, which the append makes at close
// before it lets go of the file, fail with a chosen error.
struct Faults {
  std::optional<rlim_t> file_size_limit;
  // RLIMIT_AS: an allocation past it fails, as when the machine is out of
  // memory (no use under AddressSanitizer, which maps far more).
  std::optional<rlim_t> address_space_limit;
  // A limit on open descriptors (RLIMIT_NOFILE): opens fail with EMFILE.
  // The program then gets the standard streams (and a descriptor left open
  // at kHandedSocket) and nothing else the test process had open.
  std::optional<rlim_t> open_files_limit;
  std::optional<int> data_sync_error;  // the errno fdatasync gives
};
// Whether a seccomp filter can be installed here (a kernel or container
// without it skips the tests that need one).
bool seccomp_available();

struct StartOptions {
  Connection connection = Connection::Terminal;
  // On a terminal:
  TerminalSize size;
  // The terminal is the program's controlling terminal (a hangup also sends
  // it SIGHUP); else it runs in a session of its own that only sees its
  // input end.
  bool controlling_terminal = true;
  // Raw from the start, so that input written before the program has set its
  // own mode reaches it unchanged and is not echoed.
  bool raw_terminal = false;
  // Typed on the terminal before the program starts, under the terminal's
  // settings then (cooked unless raw_terminal: echoed, Enter made LF).
  std::string typed_ahead;
  // Standard input from this file instead (output and error stay where they are).
  std::optional<std::string> input_file;
  // No standard input at all (descriptor 0 not open).
  bool input_closed = false;
  // A descriptor of the test's left open in the program at kHandedSocket,
  // whatever the connection (a socket no caller is on, say); -1: none.
  int left_open_at_handle = -1;
  // On pipes or a socket: standard error into /dev/null instead of a pipe of
  // its own.
  bool discard_error_output = false;
  Faults faults;
};

// One started program and the test's ends of its standard streams, all
// non-blocking and closed on exec. The program is killed and reaped if it is
// still there when this goes.
//
// Every program under test starts here: everything the child does between
// fork and exec (session, controlling terminal, descriptors, faults,
// signal dispositions, working directory) is in one place.
class ChildProcess {
 public:
  // Throws std::runtime_error when the terminal or the pipes cannot be made;
  // a program that cannot be started ends with exit code 127, faults that
  // cannot be applied with 126.
  explicit ChildProcess(const ProgramRun& run, const StartOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The test's ends: on a terminal all three are the master side, on a
  // socket (standard or handed down) input and output its other end; on
  // pipes -1 for a stream the program does not have on a pipe.
  int input() const { return input_; }
  int output() const { return output_; }
  int error_output() const { return error_; }
  // Closes the test's end of the input: through a pipe the program's input
  // ends; on a terminal or a socket the line drops (it is closed).
  void close_input();
  // Closes the output ends once they have ended.
  void close_output();
  void close_error_output();

  // The terminal settings before the program started (a terminal only).
  const termios& settings_at_start() const { return settings_at_start_; }
  // The terminal's size, which the master side can change.
  void resize(TerminalSize size);

  // Reaps the program once it has ended, waiting at most until `deadline`;
  // none while it still runs. Once reaped, it gives the same again.
  std::optional<Finished> reap_until(std::chrono::steady_clock::time_point deadline);
  // Whether it has ended (it is not reaped by asking).
  bool ended() const;

 private:
  void start_on_terminal(const ProgramRun& run, const StartOptions& options);
  void start_on_streams(const ProgramRun& run, const StartOptions& options);

  pid_t pid_ = -1;
  int process_fd_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  termios settings_at_start_{};
  std::optional<Finished> finished_;
};

// Writes all of `bytes` to `fd`, a non-blocking descriptor, while
// `take_output` (called whenever the write has to wait) drains what the
// program writes meanwhile, so that neither side blocks the other. False
// when the program stopped reading or the deadline passed.
// `outputs` are the descriptors `take_output` reads.
bool send_all(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline,
              std::initializer_list<int> outputs, const std::function<void()>& take_output);

}  // namespace e2e
