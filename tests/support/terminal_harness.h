// A terminal for the end-to-end tests: runs a built program in a
// pseudo-terminal (80 x 25 cells unless asked otherwise), feeds what it
// writes into a libvterm screen of the same size, sends it bytes as a real terminal sends keys, and
// reads the screen, the cursor, the bell and the terminal settings back.
//
// Rows and columns count from 1, as the programs count them. Colours are
// given back as PC palette indexes (0 to 15 foreground, 0 to 7 background).
// Nothing here sleeps: every wait blocks in poll() until output arrives, the
// program ends or the deadline passes.
//
//   ProgramRun run;
//   run.program = VORLINDE_PATH;
//   run.arguments = {"2"};
//   set_variable(run.environment, "RA", bbs_home);
//   TerminalHarness terminal(run);
//   ASSERT_TRUE(terminal.wait_for_text(" File Name: ")) << terminal.screen_text();
//   terminal.send("FOO.ZIP");
//   terminal.send(keys::kEnter);
//   ...
//   EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
//
// Option records are filled field by field: a designated initialiser that
// leaves a field out trips -Wmissing-field-initializers.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/child_process.h"
#include "tests/support/vterm_screen.h"

namespace e2e {

// What a terminal sends for the common keys (xterm's normal mode).
namespace keys {
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kBackspace = "\x7f";  // a Linux terminal's Backspace
constexpr std::string_view kCtrlBackspace = "\x08";
constexpr std::string_view kTab = "\t";
constexpr std::string_view kShiftTab = "\x1b[Z";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kCtrlC = "\x03";
constexpr std::string_view kCtrlZ = "\x1a";
constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kRight = "\x1b[C";
constexpr std::string_view kLeft = "\x1b[D";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEnd = "\x1b[F";
constexpr std::string_view kInsert = "\x1b[2~";
constexpr std::string_view kDelete = "\x1b[3~";
constexpr std::string_view kPageUp = "\x1b[5~";
constexpr std::string_view kPageDown = "\x1b[6~";
constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
constexpr std::string_view kCtrlRight = "\x1b[1;5C";
constexpr std::string_view kF1 = "\x1bOP";
}  // namespace keys

// Options of a terminal run beyond the program itself.
struct TerminalOptions {
  ScreenEncoding encoding = ScreenEncoding::Utf8;
  TerminalSize size;
  // When set, standard input is this file instead of the terminal
  // (standard output and error stay on the terminal).
  std::optional<std::string> input_file;
  // Whether the terminal is the program's controlling terminal, as a login
  // gives it; else the program only sees the end of its input at a hangup.
  bool controlling_terminal = true;
  // Typed on the terminal before the program starts, under the terminal's
  // own settings (cooked: echoed, Enter turned into LF).
  std::string typed_ahead;
  Faults faults;
  // A descriptor of the test's left open in the program at kHandedSocket.
  int left_open_at_handle = -1;
};

class TerminalHarness {
 public:
  // The size of a terminal unless TerminalOptions::size says otherwise.
  static constexpr int kRows = TerminalSize{}.rows;
  static constexpr int kColumns = TerminalSize{}.columns;

  // Starts the program. Throws std::runtime_error when the terminal cannot
  // be made; a program that cannot be run ends with exit code 127.
  explicit TerminalHarness(const ProgramRun& run, TerminalOptions options = {});
  // Kills the program if it still runs.
  ~TerminalHarness();
  TerminalHarness(const TerminalHarness&) = delete;
  TerminalHarness& operator=(const TerminalHarness&) = delete;

  // Sends bytes as typed on the terminal; what the program writes meanwhile
  // is taken in. Gives false when the program has closed the terminal.
  bool send(std::string_view bytes, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Sends a signal to the program.
  void send_signal(int signal_number);
  // Closes the terminal's other side, as a modem line that drops.
  void hang_up();
  // Gives the terminal a new size: the program is told by SIGWINCH, and the
  // screen read back keeps what fits.
  void resize(TerminalSize size);
  TerminalSize size() const { return options_.size; }

  // Takes in output until `condition` holds or the deadline passes; false
  // then. Also false as soon as the program has closed the terminal with the
  // condition still unmet. The condition is checked at once and after every
  // piece of output, so it should be about what the program shows (the
  // screen, the cursor, the bytes): wait for the screen, then look at the
  // settings or at running().
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Waits until the bytes written so far hold `text`.
  bool wait_for_output(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Waits until some row shows `text` (UTF-8; in CP437 mode compared with the
  // row read back as CP437 bytes).
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Takes in everything until the program closes the terminal, then reaps
  // it. Gives nothing if it still runs at the deadline (it is left running).
  std::optional<ExitStatus> wait_for_exit(std::chrono::milliseconds timeout = kDefaultTimeout);
  // How it ended, with its resource use and the time it was reaped; none
  // before wait_for_exit has seen it end.
  std::optional<Finished> finished() const;
  // Whether the program has not ended yet (does not reap it).
  bool running() const;

  // The text of a row, every cell (trailing blanks kept).
  std::string row_utf8(int row) const;
  // The same as CP437 bytes; a character CP437 has no code for reads as '?'.
  std::string row_cp437(int row) const;
  // Every row, one per line, trailing blanks cut: for failure messages.
  std::string screen_text() const;
  ScreenCell cell(int row, int column) const;
  CursorState cursor() const;
  // Whether writing past the last column wraps to the next row, as the
  // terminal stands now. Found by replaying the output on a spare screen.
  bool autowrap() const;
  // How many BEL bytes the terminal has rung.
  int bell_count() const;

  // Every byte the program has written, as it wrote it.
  const std::string& output() const;

  // The terminal settings as the program leaves them now (the slave's
  // termios, read through the master), and as they were before it started.
  termios settings() const;
  const termios& settings_at_start() const;

  pid_t pid() const;

 private:
  static StartOptions start_options(const TerminalOptions& options);
  // Reads what is there, waiting at most until `deadline`; false once the
  // program has closed the terminal.
  bool take_output(std::chrono::steady_clock::time_point deadline);
  void feed(std::string_view bytes);

  TerminalOptions options_;
  VtermScreen screen_;
  ChildProcess child_;
  bool closed_ = false;
  std::optional<Finished> finished_;
  std::string output_;
};

// The programs' closing prompt throws away keys typed while it settles, so
// one key is sent again and again until the program takes one and ends.
std::optional<ExitStatus> answer_closing_prompt(TerminalHarness& terminal);

// Whether the settings that matter to a user are the same: the input,
// output, local and control modes and the control characters.
bool same_terminal_settings(const termios& a, const termios& b);
// The fields of `a` that differ from `b`, for failure messages.
std::string describe_settings_difference(const termios& a, const termios& b);

}  // namespace e2e
