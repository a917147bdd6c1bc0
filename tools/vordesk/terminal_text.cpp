// CP437 bytes as terminal text.
#include "tools/vordesk/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

#include "terminal/cp437.h"
#include "terminal/terminal_profile.h"

namespace vordesk {

namespace {

// One glyph's UTF-8 in `character_set`, or "?" when it has no such character.
std::string converted(iconv_t converter, std::string_view utf8) {
  char output[16];
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = output;
  std::size_t out_left = sizeof output;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return "?";
  // Flush any shift state.
  if (iconv(converter, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1)) return "?";
  std::string text(output, static_cast<std::size_t>(out - output));
  return text.empty() ? "?" : text;
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) text += terminal::cp437_utf8(static_cast<std::uint8_t>(c));
  return text;
}

TerminalText TerminalText::for_character_set(const std::string& character_set) {
  TerminalText table;
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  if (!terminal::names_utf8(character_set)) converter = iconv_open(character_set.c_str(), "UTF-8");
  for (int byte = 0; byte < 256; ++byte) {
    std::string_view glyph = terminal::cp437_utf8(static_cast<std::uint8_t>(byte));
    if (terminal::names_utf8(character_set)) {
      table.glyphs_[byte] = std::string(glyph);
    } else if (converter == reinterpret_cast<iconv_t>(-1)) {
      // A character set iconv does not know: printable ASCII only.
      table.glyphs_[byte] = byte >= 32 && byte < 127 ? std::string(1, static_cast<char>(byte)) : "?";
    } else {
      table.glyphs_[byte] = converted(converter, glyph);
    }
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return table;
}

std::string TerminalText::operator()(std::string_view bytes) const {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) text += glyphs_[static_cast<std::uint8_t>(c)];
  return text;
}

std::string locale_character_set() { return nl_langinfo(CODESET); }

}  // namespace vordesk
