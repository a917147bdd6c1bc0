// Any bytes from a terminal, in any pieces, at any pace: the key decoder
// never crashes, gives at most one key per byte, holds nothing once the
// input has ended, and decodes the same keys whether the bytes come in one
// read or in many at the same moment.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "terminal/key_decoder.h"

using fuzzing::require;

namespace {

using terminal::KeyDecoder;
using terminal::KeyEvent;
using terminal::TimePoint;

struct Piece {
  std::string bytes;
  std::chrono::milliseconds gap;  // before it arrives
};

// After the option byte, each piece is a header byte (low four bits: its
// length; high four: the time since the last piece, in 10 ms steps) and
// its bytes.
std::vector<Piece> pieces_of(std::string_view input) {
  std::vector<Piece> pieces;
  while (!input.empty()) {
    auto header = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    std::size_t length = std::min<std::size_t>(header & 15, input.size());
    pieces.push_back({std::string(input.substr(0, length)), std::chrono::milliseconds(10 * (header >> 4))});
    input.remove_prefix(length);
  }
  return pieces;
}

void drain(KeyDecoder& decoder, TimePoint now, std::vector<KeyEvent>& keys) {
  while (auto key = decoder.next(now)) keys.push_back(*key);
}

// A decoder for the options, emptied: making one builds the key table,
// which would cost more than decoding the input.
KeyDecoder& fresh_decoder(terminal::DecoderOptions options) {
  static KeyDecoder decoders[] = {KeyDecoder({false}), KeyDecoder({true})};
  KeyDecoder& decoder = decoders[options.delete_127 ? 1 : 0];
  decoder.clear();
  return decoder;
}

// Feeds the pieces, with their gaps when `paced`, taking keys after each.
std::vector<KeyEvent> decode(const std::vector<Piece>& pieces, terminal::DecoderOptions options, bool paced) {
  KeyDecoder& decoder = fresh_decoder(options);
  TimePoint now{};
  std::vector<KeyEvent> keys;
  for (const Piece& piece : pieces) {
    if (paced) now += piece.gap;
    decoder.feed(piece.bytes, now);
    drain(decoder, now, keys);
  }
  decoder.end_of_input();
  drain(decoder, now, keys);
  require(!decoder.pending_deadline(), "nothing is held once the input has ended");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  terminal::DecoderOptions options{(data[0] & 2) != 0};  // bit 1: byte 127 is Del
  std::vector<Piece> pieces = pieces_of(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::string all;
  for (const Piece& piece : pieces) all += piece.bytes;

  std::vector<KeyEvent> paced = decode(pieces, options, true);
  require(paced.size() <= all.size(), "at most one key per byte");

  std::vector<KeyEvent> at_once = decode(pieces, options, false);
  std::vector<KeyEvent> whole = decode({Piece{all, {}}}, options, false);
  require(at_once == whole, "the keys do not depend on how the bytes were split into reads");

  // Redirected input: every byte but NUL is a character code.
  KeyDecoder& redirected = fresh_decoder(options);
  redirected.feed_characters(all);
  std::vector<KeyEvent> characters;
  drain(redirected, TimePoint{}, characters);
  std::size_t nuls = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\0'));
  require(characters.size() == all.size() - nuls, "redirected input gives one key per byte but NUL");
  return 0;
}
