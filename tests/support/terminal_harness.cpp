// The pseudo-terminal behind TerminalHarness; what it shows is read back
// through VtermScreen.
#include "tests/support/terminal_harness.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace e2e {

namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

StartOptions TerminalHarness::start_options(const TerminalOptions& options) {
  StartOptions start;
  start.connection = Connection::Terminal;
  start.size = options.size;
  start.controlling_terminal = options.controlling_terminal;
  start.input_file = options.input_file;
  start.typed_ahead = options.typed_ahead;
  start.faults = options.faults;
  start.left_open_at_handle = options.left_open_at_handle;
  return start;
}

TerminalHarness::TerminalHarness(const ProgramRun& run, TerminalOptions options)
    : options_(std::move(options)),
      screen_(ScreenOptions{options_.size, options_.encoding, options_.encoding == ScreenEncoding::Cp437}),
      child_(run, start_options(options_)) {}

TerminalHarness::~TerminalHarness() = default;

void TerminalHarness::feed(std::string_view bytes) {
  output_ += bytes;
  screen_.feed(bytes);
  // Answers the terminal gives go back to the program as a real terminal's would.
  std::string replies = screen_.take_answers();
  if (!replies.empty()) {
    // Best effort: a program that does not read its answers loses them.
    [[maybe_unused]] ssize_t ignored = write(child_.input(), replies.data(), replies.size());
  }
}

bool TerminalHarness::take_output(SteadyClock::time_point deadline) {
  if (closed_) return false;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  pollfd fd{child_.output(), POLLIN, 0};
  int ready = poll(&fd, 1, left > 0 ? static_cast<int>(left) : 0);
  if (ready <= 0) return true;
  char buffer[8192];
  for (;;) {
    ssize_t count = read(child_.output(), buffer, sizeof buffer);
    if (count > 0) {
      feed(std::string_view(buffer, static_cast<std::size_t>(count)));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // EIO (or end of file): every copy of the slave is closed, the program
    // has gone.
    closed_ = true;
    return false;
  }
}

bool TerminalHarness::send(std::string_view bytes, std::chrono::milliseconds timeout) {
  if (closed_) return false;
  return send_all(child_.input(), bytes, SteadyClock::now() + timeout, {child_.output()},
                  [&] { take_output(SteadyClock::now()); });
}

void TerminalHarness::send_signal(int signal_number) { kill(child_.pid(), signal_number); }

void TerminalHarness::hang_up() {
  child_.close_input();
  closed_ = true;
}

void TerminalHarness::resize(TerminalSize size) {
  child_.resize(size);
  screen_.resize(size);
  options_.size = size;
}

bool TerminalHarness::wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = SteadyClock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (closed_ || SteadyClock::now() >= deadline) return false;
    take_output(deadline);
  }
}

bool TerminalHarness::wait_for_output(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return output_.find(text) != std::string::npos; }, timeout);
}

bool TerminalHarness::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until(
      [&] {
        for (int row = 1; row <= options_.size.rows; ++row) {
          std::string shown = options_.encoding == ScreenEncoding::Utf8 ? row_utf8(row) : row_cp437(row);
          if (shown.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

std::optional<ExitStatus> TerminalHarness::wait_for_exit(std::chrono::milliseconds timeout) {
  if (finished_) return finished_->status;
  auto deadline = SteadyClock::now() + timeout;
  wait_until([] { return false; }, timeout);
  if (!closed_) return std::nullopt;
  finished_ = child_.reap_until(deadline);
  if (!finished_) return std::nullopt;
  return finished_->status;
}

std::optional<Finished> TerminalHarness::finished() const { return finished_; }

bool TerminalHarness::running() const { return !child_.ended(); }

ScreenCell TerminalHarness::cell(int row, int column) const { return screen_.cell(row, column); }

std::string TerminalHarness::row_utf8(int row) const { return screen_.row_utf8(row); }

std::string TerminalHarness::row_cp437(int row) const { return screen_.row_cp437(row); }

std::string TerminalHarness::screen_text() const { return screen_.text(); }

CursorState TerminalHarness::cursor() const { return screen_.cursor(); }

bool TerminalHarness::autowrap() const {
  // libvterm keeps the wrap mode to itself; a spare screen given the same
  // output shows it: two characters written from the last column.
  VtermScreen spare(ScreenOptions{options_.size, options_.encoding, false});
  spare.feed(output_ + "\x1b[1;" + std::to_string(options_.size.columns) + "HXY");
  return spare.cell(2, 1).character == U'Y';
}

int TerminalHarness::bell_count() const { return screen_.bell_count(); }

const std::string& TerminalHarness::output() const { return output_; }

termios TerminalHarness::settings() const {
  termios now{};
  tcgetattr(child_.input(), &now);
  return now;
}

const termios& TerminalHarness::settings_at_start() const { return child_.settings_at_start(); }

pid_t TerminalHarness::pid() const { return child_.pid(); }

std::optional<ExitStatus> answer_closing_prompt(TerminalHarness& terminal) {
  auto deadline = SteadyClock::now() + kDefaultTimeout;
  while (SteadyClock::now() < deadline) {
    if (!terminal.send("x")) break;
    if (auto status = terminal.wait_for_exit(250ms)) return status;
  }
  return terminal.wait_for_exit(0ms);
}

bool same_terminal_settings(const termios& a, const termios& b) {
  return describe_settings_difference(a, b).empty();
}

std::string describe_settings_difference(const termios& a, const termios& b) {
  std::ostringstream out;
  out << std::hex;
  auto compare = [&](const char* name, tcflag_t left, tcflag_t right) {
    if (left != right) out << name << " 0x" << left << " != 0x" << right << "; ";
  };
  compare("c_iflag", a.c_iflag, b.c_iflag);
  compare("c_oflag", a.c_oflag, b.c_oflag);
  compare("c_lflag", a.c_lflag, b.c_lflag);
  compare("c_cflag", a.c_cflag, b.c_cflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) out << "c_cc[" << std::dec << i << std::hex << "] 0x" << int{a.c_cc[i]} << " != 0x" << int{b.c_cc[i]} << "; ";
  }
  return out.str();
}

}  // namespace e2e
