// The pseudo-terminal and libvterm behind TerminalHarness.
#include "tests/support/terminal_harness.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "host/cp437.h"
#include "host/pc_colours.h"

namespace e2e {

namespace {

using SteadyClock = std::chrono::steady_clock;

int pc_colour(const VTermColor& colour, bool is_default) {
  if (is_default || !VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return kNoPcColour;
  return host::pc_from_ansi(colour.indexed.idx);
}

// What libvterm is given: in CP437 mode the bytes from 128 up become their
// glyphs, so that libvterm never takes them for C1 controls or UTF-8.
std::string terminal_input(std::string_view bytes, ScreenEncoding encoding) {
  if (encoding == ScreenEncoding::Utf8) return std::string(bytes);
  std::string converted;
  for (char byte : bytes) {
    auto code = static_cast<std::uint8_t>(byte);
    if (code < 128) {
      converted += byte;
    } else {
      converted += host::cp437_utf8(code);
    }
  }
  return converted;
}

struct VTermDeleter {
  void operator()(VTerm* vt) const { vterm_free(vt); }
};
using VTermPointer = std::unique_ptr<VTerm, VTermDeleter>;

VTermPointer new_terminal(TerminalSize size) {
  VTermPointer vt(vterm_new(size.rows, size.columns));
  if (!vt) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt.get(), 1);
  return vt;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The libvterm screen and what its callbacks have noted.
struct TerminalHarness::Screen {
  Screen(ScreenEncoding screen_encoding, TerminalSize size) : encoding(screen_encoding), vt(new_terminal(size)) {
    callbacks.settermprop = &Screen::on_termprop;
    callbacks.bell = &Screen::on_bell;
    screen = vterm_obtain_screen(vt.get());
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_output_set_callback(vt.get(), &Screen::on_reply, this);
    vterm_screen_reset(screen, 1);
  }

  static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    auto& self = *static_cast<Screen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self.cursor_visible = value->boolean != 0; break;
      case VTERM_PROP_CURSORBLINK: self.cursor_blinking = value->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: self.cursor_shape = value->number; break;
      default: break;
    }
    return 1;
  }
  static int on_bell(void* user) {
    ++static_cast<Screen*>(user)->bells;
    return 1;
  }
  // Answers the terminal gives (to a device-attributes query, say) go back
  // to the program as a real terminal's would.
  static void on_reply(const char* bytes, std::size_t length, void* user) {
    static_cast<Screen*>(user)->replies.append(bytes, length);
  }

  ScreenEncoding encoding;
  VTermPointer vt;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
  bool cursor_visible = true;
  bool cursor_blinking = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  int bells = 0;
  std::string replies;
};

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
      screen_(std::make_unique<Screen>(options_.encoding, options_.size)),
      child_(run, start_options(options_)) {}

TerminalHarness::~TerminalHarness() = default;

void TerminalHarness::feed(std::string_view bytes) {
  output_ += bytes;
  std::string input = terminal_input(bytes, options_.encoding);
  vterm_input_write(screen_->vt.get(), input.data(), input.size());
  if (!screen_->replies.empty()) {
    std::string replies = std::move(screen_->replies);
    screen_->replies.clear();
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
  vterm_set_size(screen_->vt.get(), size.rows, size.columns);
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

ScreenCell TerminalHarness::cell(int row, int column) const {
  VTermScreenCell shown{};
  vterm_screen_get_cell(screen_->screen, VTermPos{row - 1, column - 1}, &shown);
  ScreenCell cell;
  std::uint32_t character = shown.chars[0];
  cell.character = (character == 0 || character == 0xFFFFFFFFu) ? U' ' : static_cast<char32_t>(character);
  cell.foreground = pc_colour(shown.fg, VTERM_COLOR_IS_DEFAULT_FG(&shown.fg));
  cell.background = pc_colour(shown.bg, VTERM_COLOR_IS_DEFAULT_BG(&shown.bg));
  cell.bold = shown.attrs.bold != 0;
  cell.blink = shown.attrs.blink != 0;
  // ANSI-BBS clients show bold as the bright half of the palette.
  if (options_.encoding == ScreenEncoding::Cp437 && cell.bold && cell.foreground >= 0) cell.foreground |= 8;
  if (shown.attrs.reverse != 0) std::swap(cell.foreground, cell.background);
  return cell;
}

std::string TerminalHarness::row_utf8(int row) const {
  std::string text;
  for (int column = 1; column <= options_.size.columns; ++column) append_utf8(text, cell(row, column).character);
  return text;
}

std::string TerminalHarness::row_cp437(int row) const {
  std::string text;
  for (int column = 1; column <= options_.size.columns; ++column) {
    auto code = host::cp437_from_unicode(cell(row, column).character);
    text += code ? static_cast<char>(*code) : '?';
  }
  return text;
}

std::string TerminalHarness::screen_text() const {
  std::string text;
  for (int row = 1; row <= options_.size.rows; ++row) {
    text += trim_right(row_utf8(row));
    text += '\n';
  }
  return text;
}

CursorState TerminalHarness::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(screen_->vt.get()), &position);
  CursorState state;
  state.row = position.row + 1;
  state.column = position.col + 1;
  state.visible = screen_->cursor_visible;
  state.blinking = screen_->cursor_blinking;
  switch (screen_->cursor_shape) {
    case VTERM_PROP_CURSORSHAPE_UNDERLINE: state.shape = CursorShape::Underline; break;
    case VTERM_PROP_CURSORSHAPE_BAR_LEFT: state.shape = CursorShape::BarLeft; break;
    default: state.shape = CursorShape::Block; break;
  }
  return state;
}

bool TerminalHarness::autowrap() const {
  // libvterm keeps the wrap mode to itself; a spare screen given the same
  // output shows it: two characters written from the last column.
  VTermPointer spare = new_terminal(options_.size);
  VTermScreen* spare_screen = vterm_obtain_screen(spare.get());
  vterm_screen_reset(spare_screen, 1);
  std::string replay =
      terminal_input(output_, options_.encoding) + "\x1b[1;" + std::to_string(options_.size.columns) + "HXY";
  vterm_input_write(spare.get(), replay.data(), replay.size());
  VTermScreenCell wrapped{};
  vterm_screen_get_cell(spare_screen, VTermPos{1, 0}, &wrapped);
  return wrapped.chars[0] == 'Y';
}

int TerminalHarness::bell_count() const { return screen_->bells; }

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

std::string trim_right(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

}  // namespace e2e
