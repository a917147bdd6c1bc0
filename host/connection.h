// The caller's byte stream: which descriptors carry it, what they are (a
// terminal, a socket, pipes from a BBS), whether it speaks telnet, and the
// reading and writing over it. The renderer and the key decoder above it see
// only the caller's bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_settings.h"
#include "host/mode_watch.h"
#include "terminal/telnet_stream.h"
#include "host/terminal_mode.h"

namespace host {

// What the descriptors carry, decided once at start.
struct ConnectionSetup {
  int input_fd = 0;
  int output_fd = 1;
  bool input_terminal = false;   // typed bytes are decoded as a terminal's keys
  bool output_terminal = false;  // frames are drawn
  bool telnet = false;
  // How long the caller may leave output untaken before counting as gone
  // (VOR_OUTPUT_TIMEOUT).
  std::chrono::milliseconds output_patience = kDefaultOutputTimeout;
};

// Looks at the descriptors (a terminal? a socket?) and applies the choices.
ConnectionSetup plan_connection(int input_fd, int output_fd, ConnectionChoice connection, TelnetChoice telnet);

// The caller's stream of this process: the connection the door opened
// itself (telnet off by default), else the handed-down socket both ways when
// it is an open, connected stream socket, else standard input and output. A
// handle that is no such socket is passed over without a word: BBSes that
// run doors on standard I/O write 1 or -1 there, standard error is often the
// caller's screen, and a listening or datagram socket has no caller on it.
ConnectionSetup plan_caller_connection(const HostSettings& settings);

class Connection {
 public:
  explicit Connection(ConnectionSetup setup);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const ConnectionSetup& setup() const { return setup_; }
  // The terminal settings to put back on every ending (for signal handlers).
  const TerminalMode& mode() const { return mode_; }

  // Reads what the input has now and appends the caller's bytes to `typed`
  // (none when only protocol came, or a signal cut the read short); false
  // once the input has ended (end of file, hang-up).
  bool read_available(std::string& typed);
  // Writes all of `bytes` (the caller's screen), after the telnet offers
  // held since start; a caller who has gone takes nothing. A caller who
  // takes nothing for the output patience, or after a terminating signal,
  // is gone from then on: no more output, and the input has ended.
  void write(std::string_view bytes);
  bool caller_gone() const { return caller_gone_; }
  // Before every wait: raw mode again where something (a telnet server, a
  // BBS) changed the terminal's settings meanwhile.
  void before_wait();
  // During a wait, while a telnet server may still be switching the
  // terminal (host/mode_watch.h): when to wake up to look, and the look,
  // made when it is due.
  std::optional<terminal::TimePoint> next_mode_check() const;
  void check_mode_if_due(terminal::TimePoint now);
  // Throws away bytes typed ahead and not yet read.
  void discard_typeahead();
  // Gives the terminal back as found. Idempotent.
  void restore();

  // The caller's window size, when a telnet client has reported it.
  std::optional<terminal::TerminalSize> window_size() const;

 private:
  void write_all(std::string_view bytes);
  void write_to_caller_or_drop(std::string_view bytes);

  ConnectionSetup setup_;
  TerminalMode mode_;
  ModeWatch mode_watch_;  // only where raw mode was set
  std::optional<terminal::TelnetStream> telnet_;
  // Bytes that were already in the terminal's queue when raw mode began:
  // the terminal's CR-to-NL translation turned each Enter among them into LF.
  std::size_t typed_before_raw_ = 0;
  std::string replies_;
  std::string unsent_;  // the telnet offers, until the first write
  bool ended_ = false;  // the input ended while typed-ahead bytes were dropped
  bool caller_gone_ = false;  // stopped taking output: treated as hung up
};

}  // namespace host
