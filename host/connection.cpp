// Reading and writing the caller's stream: raw mode where it is a terminal,
// telnet where it speaks it, and nothing else done to the bytes.
#include "host/connection.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "host/caller_output.h"

namespace host {

namespace {

bool is_socket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

bool is_terminal(int fd) { return isatty(fd) == 1; }

// A connected stream socket: a listening one has no caller on it yet, a
// datagram one carries no stream, and either would leave the door waiting.
bool is_caller_socket(int fd) {
  int type = 0;
  int listening = 0;
  socklen_t size = sizeof type;
  if (!is_socket(fd) || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) return false;
  size = sizeof listening;
  return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening == 0;
}

}  // namespace

ConnectionSetup plan_connection(int input_fd, int output_fd, ConnectionChoice connection, TelnetChoice telnet) {
  ConnectionSetup setup;
  setup.input_fd = input_fd;
  setup.output_fd = output_fd;
  switch (connection) {
    case ConnectionChoice::Auto:
      setup.input_terminal = is_terminal(input_fd) || is_socket(input_fd);
      setup.output_terminal = is_terminal(output_fd) || is_socket(output_fd);
      break;
    case ConnectionChoice::Terminal:
      setup.input_terminal = setup.output_terminal = true;
      break;
    case ConnectionChoice::Plain:
      break;
  }
  switch (telnet) {
    case TelnetChoice::Auto: setup.telnet = is_socket(input_fd) || is_socket(output_fd); break;
    case TelnetChoice::On: setup.telnet = true; break;
    case TelnetChoice::Off: setup.telnet = false; break;
  }
  return setup;
}

ConnectionSetup plan_caller_connection(const HostSettings& settings) {
  bool handed = settings.handed_socket && is_caller_socket(*settings.handed_socket);
  // The BBS a door connected to speaks telnet to the caller itself.
  TelnetChoice telnet_dialled = settings.telnet == TelnetChoice::Auto ? TelnetChoice::Off : settings.telnet;
  ConnectionSetup setup =
      settings.dialled_socket
          ? plan_connection(*settings.dialled_socket, *settings.dialled_socket, ConnectionChoice::Terminal, telnet_dialled)
      : handed ? plan_connection(*settings.handed_socket, *settings.handed_socket, settings.connection, settings.telnet)
               : plan_connection(STDIN_FILENO, STDOUT_FILENO, settings.connection, settings.telnet);
  setup.output_patience = settings.output_timeout;
  return setup;
}

Connection::Connection(ConnectionSetup setup) : setup_(setup) {
  // Raw mode only where the stream is the caller's terminal and is a
  // terminal device: a socket or pipes have no settings to touch.
  if (setup_.input_terminal && is_terminal(setup_.input_fd)) {
    termios found{};
    bool known = tcgetattr(setup_.input_fd, &found) == 0;
    mode_.enter_raw(setup_.input_fd);
    // What was typed before raw mode stays to be read; with ICRNL on then,
    // each Enter in it was turned into LF and is turned back.
    int queued = 0;
    if (known && (found.c_iflag & ICRNL) != 0 && (found.c_iflag & IGNCR) == 0 &&
        ioctl(setup_.input_fd, FIONREAD, &queued) == 0 && queued > 0) {
      typed_before_raw_ = static_cast<std::size_t>(queued);
    }
  }
  if (setup_.output_terminal && is_terminal(setup_.output_fd)) mode_.enter_raw(setup_.output_fd);
  if (mode_.active()) mode_watch_.restart(std::chrono::steady_clock::now());
  if (setup_.telnet) {
    // Sent with the first output, once a caller gone cannot end the run
    // with SIGPIPE.
    telnet_.emplace(setup_.input_terminal && setup_.output_terminal);
    unsent_ = telnet_->start();
  }
}

bool Connection::read_available(std::string& typed) {
  if (ended_ || caller_gone_) return false;
  char buffer[4096];
  ssize_t count = read(setup_.input_fd, buffer, sizeof buffer);
  if (count > 0) {
    std::size_t start = typed.size();
    std::string_view bytes(buffer, static_cast<std::size_t>(count));
    if (telnet_) {
      telnet_->receive(bytes, typed, replies_);
      if (!replies_.empty()) {
        write_all(replies_);
        replies_.clear();
      }
    } else {
      typed += bytes;
    }
    for (std::size_t i = start; i < typed.size() && typed_before_raw_ > 0; ++i, --typed_before_raw_) {
      if (typed[i] == '\n') typed[i] = '\r';
    }
    return true;
  }
  if (count < 0 && errno == EINTR) return true;  // a signal: the caller looks at it
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  return false;  // 0: end of file or hang-up; EIO: the terminal went away
}

void Connection::write(std::string_view bytes) {
  if (bytes.empty() && unsent_.empty()) return;
  // What the door sends may make a telnet server change the terminal.
  if (mode_.active()) mode_watch_.restart(std::chrono::steady_clock::now());
  if (!telnet_) {
    write_all(bytes);
    return;
  }
  std::string encoded;
  telnet_->send(bytes, encoded);
  write_all(encoded);
}

void Connection::write_all(std::string_view bytes) {
  if (!unsent_.empty()) {
    std::string first = std::move(unsent_);
    unsent_.clear();
    write_to_caller_or_drop(first);
  }
  write_to_caller_or_drop(bytes);
}

// What cannot be written is dropped: hung up or closed, nobody is there to
// see it.
void Connection::write_to_caller_or_drop(std::string_view bytes) {
  if (caller_gone_) return;
  CallerWrite written = write_to_caller(setup_.output_fd, bytes, setup_.output_patience);
  if (written == CallerWrite::Stuck || written == CallerWrite::Signalled) caller_gone_ = true;
}

void Connection::before_wait() { mode_.reassert(); }

std::optional<terminal::TimePoint> Connection::next_mode_check() const { return mode_watch_.next(); }

void Connection::check_mode_if_due(terminal::TimePoint now) {
  if (mode_watch_.due(now)) mode_.reassert();
}

void Connection::discard_typeahead() {
  typed_before_raw_ = 0;
  if (is_terminal(setup_.input_fd)) {
    tcflush(setup_.input_fd, TCIFLUSH);
    return;
  }
  // A socket or pipes: what has arrived is read and dropped (telnet
  // commands among it still answered).
  std::string dropped;
  pollfd ready{setup_.input_fd, POLLIN, 0};
  while (!ended_ && poll(&ready, 1, 0) > 0 && ready.revents != 0) {
    if (!read_available(dropped)) ended_ = true;
    dropped.clear();
  }
}

void Connection::restore() { mode_.restore(); }

std::optional<terminal::TerminalSize> Connection::window_size() const {
  return telnet_ ? telnet_->window_size() : std::nullopt;
}

}  // namespace host
