// The telnet protocol on the caller's stream, when the programs talk to a
// telnet client themselves (a socket door): options negotiated as a door
// needs them, commands kept out of the typed bytes, IAC doubled on the way
// out. Pure: bytes in, bytes out; the connection does the reading and
// writing. The protocol itself is libtelnet's; only where a subnegotiation
// begins and ends is also followed here, so that one of any length is kept
// out of the typed bytes whole (libtelnet types what runs past its buffer).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal_size.h"

struct telnet_t;
union telnet_event_t;

namespace terminal {

class TelnetStream {
 public:
  // `full_screen`: the door draws and echoes itself, so it offers to echo,
  // suppresses go-ahead, asks for binary both ways and for the window size.
  // Otherwise (plain mode) it only keeps the protocol out of the data and
  // refuses every option.
  explicit TelnetStream(bool full_screen);
  ~TelnetStream();
  TelnetStream(const TelnetStream&) = delete;
  TelnetStream& operator=(const TelnetStream&) = delete;

  // What to send the client first: the door's own offers and requests.
  std::string start();
  // Bytes received from the client: the typed bytes are appended to `typed`
  // (every CR LF and CR NUL is one CR), the protocol's answers to `replies`.
  void receive(std::string_view bytes, std::string& typed, std::string& replies);
  // Bytes for the client: IAC doubled, and where the client would not take
  // binary, each CR sent as CR NUL.
  void send(std::string_view bytes, std::string& out);

  // The window size last reported, if any.
  std::optional<TerminalSize> window_size() const { return window_size_; }
  // Whether the client agreed to take binary from the door.
  bool sending_binary() const { return sending_binary_; }

 private:
  static void on_event(telnet_t* telnet, telnet_event_t* event, void* self);
  void handle(const telnet_event_t& event);
  // One byte from the client: held while it belongs to a subnegotiation,
  // else handed to libtelnet.
  void take(char byte);
  void hold(char byte);  // a byte of the subnegotiation, up to its longest
  void pass(std::string_view bytes);
  // The subnegotiation held has ended: libtelnet gets it when it is one the
  // door reads (a window size, not too long), else it is dropped whole.
  void end_subnegotiation();

  // Where the client's bytes stand in the protocol, as libtelnet reads them.
  enum class Place { Data, Command, Option, SubnegotiationOption, Subnegotiation, SubnegotiationIac };

  struct Free {
    void operator()(telnet_t* telnet) const;
  };
  std::unique_ptr<telnet_t, Free> telnet_;
  bool full_screen_;
  std::string* typed_ = nullptr;    // where received data goes during receive()
  std::string* replies_ = nullptr;  // where protocol bytes go
  bool after_cr_ = false;           // the last typed byte was CR
  Place place_ = Place::Data;
  std::string subnegotiation_;      // IAC SB and what followed, up to a length
  bool subnegotiation_too_long_ = false;
  bool sending_binary_ = false;
  std::optional<TerminalSize> window_size_;
};

}  // namespace terminal
