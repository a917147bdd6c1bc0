// libtelnet does the protocol (the Q method of option negotiation,
// subnegotiation, IAC escapes); this file says which options a door wants
// and what becomes of the data.
#include "terminal/telnet_stream.h"

#include <libtelnet.h>

namespace terminal {

namespace {

// Options a full-screen door takes: it echoes (the client must not), no
// go-ahead, 8-bit data both ways, and the window size from the client.
const telnet_telopt_t kFullScreenOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};
// Plain mode: the client's line mode and local echo are what the caller
// types with, so every option is refused.
const telnet_telopt_t kNoOptions[] = {{-1, 0, 0}};

constexpr char kIac = static_cast<char>(TELNET_IAC);
constexpr char kSb = static_cast<char>(TELNET_SB);
constexpr char kSe = static_cast<char>(TELNET_SE);

// The longest subnegotiation held, from its IAC SB on: a window size is 7
// bytes, 11 with every number byte an escaped IAC. Far below any buffer
// libtelnet has; a longer one answers nothing the door asked and is
// dropped whole.
constexpr std::size_t kLongestSubnegotiation = 64;

bool is_negotiation(char byte) {
  auto code = static_cast<unsigned char>(byte);
  return code >= TELNET_WILL && code <= TELNET_DONT;
}

}  // namespace

void TelnetStream::Free::operator()(telnet_t* telnet) const { telnet_free(telnet); }

TelnetStream::TelnetStream(bool full_screen)
    : telnet_(telnet_init(full_screen ? kFullScreenOptions : kNoOptions, &TelnetStream::on_event, 0, this)),
      full_screen_(full_screen) {}

TelnetStream::~TelnetStream() = default;

std::string TelnetStream::start() {
  std::string out;
  if (!full_screen_ || !telnet_) return out;
  replies_ = &out;
  telnet_negotiate(telnet_.get(), TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_.get(), TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_.get(), TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_.get(), TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_.get(), TELNET_DO, TELNET_TELOPT_NAWS);
  replies_ = nullptr;
  return out;
}

void TelnetStream::receive(std::string_view bytes, std::string& typed, std::string& replies) {
  if (!telnet_) return;
  typed_ = &typed;
  replies_ = &replies;
  for (char byte : bytes) take(byte);
  typed_ = nullptr;
  replies_ = nullptr;
}

void TelnetStream::take(char byte) {
  switch (place_) {
    case Place::Data:
      if (byte == kIac) {
        place_ = Place::Command;  // held: IAC SB is not libtelnet's to see yet
        return;
      }
      pass(std::string_view(&byte, 1));
      return;
    case Place::Command:
      if (byte == kSb) {
        subnegotiation_.assign({kIac, kSb});
        subnegotiation_too_long_ = false;
        place_ = Place::SubnegotiationOption;
        return;
      }
      place_ = is_negotiation(byte) ? Place::Option : Place::Data;
      pass(std::string{kIac, byte});
      return;
    case Place::Option:
      place_ = Place::Data;
      pass(std::string_view(&byte, 1));
      return;
    case Place::SubnegotiationOption:
      place_ = Place::Subnegotiation;
      hold(byte);
      return;
    case Place::Subnegotiation:
      if (byte == kIac) {
        place_ = Place::SubnegotiationIac;
      } else {
        hold(byte);
      }
      return;
    case Place::SubnegotiationIac:
      if (byte == kIac) {  // IAC IAC: the byte 255 inside it
        place_ = Place::Subnegotiation;
        hold(kIac);
        hold(kIac);
        return;
      }
      end_subnegotiation();
      if (byte == kSe) {
        place_ = Place::Data;
        return;
      }
      // Another command breaks the subnegotiation off, as libtelnet takes
      // it: what came before is the subnegotiation, the command counts.
      place_ = Place::Command;
      take(byte);
      return;
  }
}

void TelnetStream::hold(char byte) {
  if (subnegotiation_.size() < kLongestSubnegotiation) {
    subnegotiation_ += byte;
  } else {
    subnegotiation_too_long_ = true;
  }
}

void TelnetStream::end_subnegotiation() {
  // Only the window size is read: other options are refused, and what a
  // client says about them (a compression start, say) must not change how
  // its bytes are read.
  bool window_size = subnegotiation_.size() > 2 && subnegotiation_[2] == static_cast<char>(TELNET_TELOPT_NAWS);
  if (window_size && !subnegotiation_too_long_) {
    subnegotiation_ += std::string{kIac, kSe};
    pass(subnegotiation_);
  }
  subnegotiation_.clear();
}

void TelnetStream::pass(std::string_view bytes) {
  // A byte at a time: libtelnet's reading must not depend on where a read
  // happens to end, and the caller's bytes must not.
  for (char byte : bytes) telnet_recv(telnet_.get(), &byte, 1);
}

void TelnetStream::send(std::string_view bytes, std::string& out) {
  if (!telnet_) return;
  replies_ = &out;
  if (sending_binary_) {
    telnet_send(telnet_.get(), bytes.data(), bytes.size());
  } else {
    // NVT rules: a CR that is not the start of CR LF goes as CR NUL.
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\r' || (i + 1 < bytes.size() && bytes[i + 1] == '\n')) continue;
      telnet_send(telnet_.get(), bytes.data() + start, i + 1 - start);
      telnet_send(telnet_.get(), "", 1);
      start = i + 1;
    }
    telnet_send(telnet_.get(), bytes.data() + start, bytes.size() - start);
  }
  replies_ = nullptr;
}

void TelnetStream::on_event(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TelnetStream*>(self)->handle(*event);
}

void TelnetStream::handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      if (typed_ == nullptr) return;
      for (std::size_t i = 0; i < event.data.size; ++i) {
        char byte = event.data.buffer[i];
        // Enter comes as CR NUL, CR LF or a lone CR: one CR each.
        bool follows_cr = after_cr_;
        after_cr_ = byte == '\r';
        if (follows_cr && (byte == '\0' || byte == '\n')) continue;
        *typed_ += byte;
      }
      return;
    case TELNET_EV_SEND:
      if (replies_ != nullptr) replies_->append(event.data.buffer, event.data.size);
      return;
    case TELNET_EV_DO:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) sending_binary_ = true;
      return;
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) sending_binary_ = false;
      return;
    case TELNET_EV_SUBNEGOTIATION:
      if (event.sub.telopt == TELNET_TELOPT_NAWS && event.sub.size == 4) {
        auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(event.sub.buffer[i])); };
        int columns = byte(0) << 8 | byte(1);  // columns first on the wire
        int rows = byte(2) << 8 | byte(3);
        // 0 is a client's word for "not known": the size it had stays.
        if (rows > 0 && columns > 0) window_size_ = TerminalSize{rows, columns};
      }
      return;
    default:
      // Other commands (AYT, IP, BREAK, ...), warnings and errors: nothing
      // of them reaches the typed bytes or the screen.
      return;
  }
}

}  // namespace terminal
