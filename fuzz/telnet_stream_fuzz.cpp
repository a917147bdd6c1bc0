// Any bytes from a telnet client, cut into reads any way: the telnet stream
// never crashes, types at most one byte per byte received, and types the
// same bytes whatever the cuts; bytes with no IAC among them are typed as
// they came, each CR LF and CR NUL one CR; and a subnegotiation of any
// length, up to its IAC SE, types nothing and changes nothing after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "terminal/telnet_stream.h"

using fuzzing::require;

namespace {

// The bytes typed when `data` comes in reads of `read_length` bytes.
std::string typed_in_reads(std::string_view data, bool full_screen, std::size_t read_length) {
  terminal::TelnetStream stream(full_screen);
  stream.start();
  std::string typed;
  std::string replies;
  for (std::size_t at = 0; at < data.size(); at += read_length) stream.receive(data.substr(at, read_length), typed, replies);
  return typed;
}

std::string folded(std::string_view data) {
  std::string out;
  bool after_cr = false;
  for (char byte : data) {
    bool follows_cr = after_cr;
    after_cr = byte == '\r';
    if (follows_cr && (byte == '\0' || byte == '\n')) continue;
    out += byte;
  }
  return out;
}

// `data` as the body of a subnegotiation: every IAC doubled, so that only
// the IAC SE put after it ends it; repeated to at least `length` bytes.
std::string subnegotiation_body(std::string_view data, std::size_t length) {
  std::string once;
  for (char byte : data) {
    once += byte;
    if (byte == '\xff') once += byte;
  }
  if (once.empty()) once = "A";
  std::string body;
  while (body.size() < length) body += once;
  return body;
}

}  // namespace

// The first byte chooses full screen or plain mode, the second the length
// of the reads, the third the option and the fourth the length of a
// subnegotiation put into the rest, which is what the client sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  bool full_screen = (data[0] & 1) != 0;
  std::size_t read_length = 1 + data[1] % 16;
  char option = static_cast<char>(data[2]);
  std::size_t subnegotiation_length = std::size_t{data[3]} * 97;  // up to 24,735: past libtelnet's 16,384
  std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  std::string whole = typed_in_reads(bytes, full_screen, bytes.size() + 1);
  require(whole.size() <= bytes.size(), "at most one typed byte per byte received");
  require(typed_in_reads(bytes, full_screen, read_length) == whole, "the typed bytes do not depend on the reads");
  if (bytes.find('\xff') == std::string_view::npos) require(whole == folded(bytes), "data without IAC passes as it is");

  // Between data (no IAC in front of it, so it is no command's byte) and
  // anything at all.
  std::string before;
  for (char byte : bytes.substr(0, bytes.size() / 2)) {
    if (byte != '\xff') before += byte;
  }
  std::string after(bytes.substr(bytes.size() / 2));
  std::string with_subnegotiation = before + "\xff\xfa" + option +
                                    subnegotiation_body(bytes.substr(0, bytes.size() / 2), subnegotiation_length) +
                                    "\xff\xf0" + after;
  require(typed_in_reads(with_subnegotiation, full_screen, read_length) ==
              typed_in_reads(before + after, full_screen, bytes.size() + 1),
          "no byte of a subnegotiation is typed, and what follows it is typed as without it");

  // Whatever goes out has every IAC doubled: undoubling gives the bytes back.
  terminal::TelnetStream stream(full_screen);
  std::string out;
  stream.send(bytes, out);
  std::string undone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\xff') {
      require(i + 1 < out.size() && out[i + 1] == '\xff', "IAC doubled on the way out");
      ++i;
    }
    if (out[i] == '\0' && i > 0 && out[i - 1] == '\r') continue;  // CR NUL outside binary
    undone += out[i];
  }
  require(undone == bytes, "what goes out is what was sent");
  return 0;
}
