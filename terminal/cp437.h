// The PC character set (code page 437) and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace terminal {

// The Unicode character drawn for a cell byte (0 to 31 and 127 as their
// pictures, 0 as a blank).
char32_t cp437_glyph(std::uint8_t byte);
// The same, as UTF-8 bytes.
std::string_view cp437_utf8(std::uint8_t byte);
// The cell byte whose glyph is `character`; none when code page 437 has no
// such glyph. Printable ASCII maps to itself.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

}  // namespace terminal
