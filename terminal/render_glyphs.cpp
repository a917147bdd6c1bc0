// The glyph bytes of every cell byte, for UTF-8 and for CP437 terminals.
#include "terminal/render_glyphs.h"

#include "terminal/cp437.h"

namespace terminal {

namespace {

// Stand-ins for the pictures of 0..31: a CP437 glyph of similar shape
// where there is one, else a character that at least marks the cell.
constexpr std::array<std::uint8_t, 32> kControlStandIns = {
    ' ',  'o',  'O',  '*',  '*',  '*',  '*',  0xF9,  // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    0xDB, 'o',  0xDB, '*',  '*',  '*',  '*',  '*',   // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    '>',  '<',  '|',  '!',  'P',  'S',  0xDC, '|',   // ► ◄ ↕ ‼ ¶ § ▬ ↨
    '^',  'v',  '>',  '<',  0xC0, '-',  '^',  'v',   // ↑ ↓ → ← ∟ ↔ ▲ ▼
};
constexpr std::uint8_t kHouseStandIn = '^';  // ⌂, byte 127

// Every byte once, so that a single-byte glyph can be a view into it.
constexpr std::array<char, 256> kAllBytes = [] {
  std::array<char, 256> all{};
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return all;
}();

}  // namespace

std::uint8_t cp437_stand_in(std::uint8_t cell_byte) {
  if (cell_byte < 32) return kControlStandIns[cell_byte];
  if (cell_byte == 127) return kHouseStandIn;
  return cell_byte;
}

GlyphTable::GlyphTable(Encoding encoding) {
  for (int i = 0; i < 256; ++i) {
    auto byte = static_cast<std::uint8_t>(i);
    if (encoding == Encoding::Utf8) {
      // Every byte has a glyph of its own; only 0 is drawn as a blank.
      looks_[byte] = byte == 0 ? ' ' : byte;
      bytes_[byte] = cp437_utf8(byte == 0 ? ' ' : byte);
    } else {
      looks_[byte] = cp437_stand_in(byte);
      bytes_[byte] = std::string_view(&kAllBytes[cp437_stand_in(byte)], 1);
    }
  }
}

}  // namespace terminal
