// The telnet stream: what a door offers, what reaches the typed bytes
// whatever way the client splits them, and what goes out.
#include "terminal/telnet_stream.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using namespace std::string_literals;

struct Received {
  std::string typed;
  std::string replies;
};

// Feeds `bytes` one piece at a time, cut every `piece` bytes.
Received receive_in_pieces(TelnetStream& stream, std::string_view bytes, std::size_t piece) {
  Received received;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    stream.receive(bytes.substr(at, piece), received.typed, received.replies);
  }
  return received;
}

TEST(TelnetStream, AFullScreenDoorOffersEchoAndGoAheadAndAsksForBinaryAndTheWindow) {
  TelnetStream stream(true);
  EXPECT_EQ(stream.start(),
            "\xff\xfb\x01"      // WILL ECHO
            "\xff\xfb\x03"      // WILL SGA
            "\xff\xfb\x00"      // WILL BINARY
            "\xff\xfd\x00"      // DO BINARY
            "\xff\xfd\x1f"s);  // DO NAWS
  EXPECT_EQ(TelnetStream(false).start(), "");
}

TEST(TelnetStream, OnlyTheCallersBytesAreTypedHoweverTheyAreCut) {
  struct Case {
    const char* what;
    std::string from_client;
    std::string typed;
  };
  const Case cases[] = {
      {"answers and a window size among the keys",
       "A\xff\xfd\x01\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0" "B"s, "AB"},
      {"a doubled IAC is the byte 255", "x\xff\xffy"s, "x\xffy"},
      {"other commands (AYT, IP, NOP) vanish", "a\xff\xf6\xff\xf4\xff\xf1z"s, "az"},
      {"CR NUL, CR LF and a lone CR are one Enter each", "1\r\0" "2\r\n3\r4\r\r\n"s, "1\r2\r3\r4\r\r"},
      {"an unknown option's subnegotiation vanishes", "q\xff\xfa\x18\x00" "xterm\xff\xf0r"s, "qr"},
      {"a subnegotiation broken off by another command", "\xff\xfa\x19\x00\xff\xde" "C\r"s, "C\r"},
      // libtelnet's buffer ends at 16,384 bytes; none of a longer one is typed.
      {"a terminal type of 16,385 bytes", "\xff\xfa\x18" + std::string(16385, 'A') + "\xff\xf0" "FOO.ZIP\r", "FOO.ZIP\r"},
      {"20,000 bytes with escaped IACs", "x\xff\xfa\x18" + std::string(10000, 'A') + "\xff\xff" +
       std::string(10000, 'B') + "\xff\xf0y"s, "xy"},
      {"an overlong window size", "\xff\xfa\x1f" + std::string(100, '\x10') + "\xff\xf0z"s, "z"},
      {"a compression start changes nothing", "\xff\xfa\x56\xff\xf0" "abc"s, "abc"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.from_client.size()}) {
      TelnetStream stream(true);
      stream.start();
      EXPECT_EQ(receive_in_pieces(stream, c.from_client, piece).typed, c.typed) << c.what << ", pieces of " << piece;
    }
  }
}

TEST(TelnetStream, TheWindowSizeIsKeptAndUnwantedOptionsRefused) {
  TelnetStream stream(true);
  stream.start();
  Received received = receive_in_pieces(stream, "\xff\xfb\x1f\xff\xfa\x1f\x00\x84\x00\x2b\xff\xf0"s, 1);
  EXPECT_EQ(stream.window_size(), (TerminalSize{43, 132}));
  // A size of 0 is "not known": the last size stays.
  receive_in_pieces(stream, "\xff\xfa\x1f\x00\x00\x00\x00\xff\xf0"s, 1);
  EXPECT_EQ(stream.window_size(), (TerminalSize{43, 132}));
  // 255 columns: the byte 255 comes doubled.
  receive_in_pieces(stream, "\xff\xfa\x1f\x00\xff\xff\x00\x19\xff\xf0"s, 2);
  EXPECT_EQ(stream.window_size(), (TerminalSize{25, 255}));
  // Too long to be a window size: it is not one.
  receive_in_pieces(stream, "\xff\xfa\x1f\x00\x50\x00\x18" + std::string(80, '\x01') + "\xff\xf0"s, 5);
  EXPECT_EQ(stream.window_size(), (TerminalSize{25, 255}));
  // A client offering to send its terminal type is told no.
  received = receive_in_pieces(stream, "\xff\xfb\x18", 3);
  EXPECT_EQ(received.replies, "\xff\xfe\x18");
  EXPECT_EQ(received.typed, "");
}

TEST(TelnetStream, IacIsDoubledAndCrGoesAsCrNulUntilTheClientTakesBinary) {
  TelnetStream stream(true);
  stream.start();
  std::string out;
  stream.send("\xff" "a\rb\r\n", out);
  EXPECT_EQ(out, "\xff\xff" "a\r\0" "b\r\n"s);
  Received received = receive_in_pieces(stream, "\xff\xfd\x00"s, 3);  // DO BINARY: the answer to WILL BINARY
  EXPECT_TRUE(stream.sending_binary());
  out.clear();
  stream.send("\xff" "a\rb", out);
  EXPECT_EQ(out, "\xff\xff" "a\rb");
  EXPECT_EQ(received.typed, "");
}

TEST(TelnetStream, PlainModeRefusesEveryOptionAndStillKeepsTheProtocolOut) {
  TelnetStream stream(false);
  Received received = receive_in_pieces(stream, "\xff\xfd\x01\xff\xfb\x03hi\r\n", 100);
  EXPECT_EQ(received.typed, "hi\r");
  EXPECT_EQ(received.replies, "\xff\xfc\x01\xff\xfe\x03");  // WONT ECHO, DONT SGA
}

}  // namespace
}  // namespace terminal
