// The choices a sysop can make for the real host: the connection, telnet,
// the code page, byte 127 and what the callers' terminals can do beyond the
// ANSI-BBS set; and the socket the BBS handed down. The start-up code reads
// them from the environment and the drop file; none of them knows the
// programs' rules.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "terminal/terminal_profile.h"

namespace host {

inline constexpr std::chrono::seconds kDefaultOutputTimeout{60};

// Whether the stream is the caller's terminal.
enum class ConnectionChoice {
  Auto,      // a terminal or a socket is; anything else is redirected data
  Terminal,  // it is, whatever the descriptors are (pipes from a BBS)
  Plain,     // it is not: plain mode
};

// Whether the stream speaks telnet.
enum class TelnetChoice {
  Auto,  // on a socket
  On,
  Off,
};

// What byte 127 is.
enum class Key127 { Backspace, Delete };

// Where a door connects to its caller (VOR_CONNECTION=tcp:HOST:PORT): a
// host name or address, and a port number, as given.
struct TcpAddress {
  std::string host;
  std::string port;
  friend bool operator==(const TcpAddress&, const TcpAddress&) = default;
};

struct HostSettings {
  ConnectionChoice connection = ConnectionChoice::Auto;
  TelnetChoice telnet = TelnetChoice::Auto;
  std::optional<terminal::Encoding> charset;  // none: by the locale and TERM
  std::optional<Key127> key127;     // none: by TERM
  // VOR_TERM_EXTRAS as given: words for the ANSI-BBS names, unknown ones
  // ignored (terminal/terminal_profile.h).
  std::string term_extras;
  // TERM, the terminal's terminfo name; empty when unset.
  std::string term;
  // The character set of the run's locale (LC_CTYPE), as the C library
  // names it: UTF-8 there means UTF-8 on the terminal (see VOR_CHARSET).
  std::string codeset;
  // The descriptor a BBS left open across exec and named for the caller
  // (DOOR32.SYS comm type 2): the stream in both directions when it is an
  // open socket; standard input and output otherwise.
  std::optional<int> handed_socket;
  // A caller who takes none of the output for this long counts as gone, as
  // after a hang-up (VOR_OUTPUT_TIMEOUT).
  std::chrono::seconds output_timeout = kDefaultOutputTimeout;
  // VOR_CONNECTION=tcp:HOST:PORT: the start-up connects there before the
  // host is made and sets `dialled_socket`, which is then the stream both
  // ways, in place of a handed socket; telnet is off on it unless
  // VOR_TELNET=1, as the BBS speaks telnet to the caller itself.
  std::optional<TcpAddress> connect_to;
  std::optional<int> dialled_socket;
};

}  // namespace host
