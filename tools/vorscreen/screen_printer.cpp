// Printing a screen. A cell byte never reaches the output as a control
// character: in CP437 the bytes 0 to 31 and 127 become stand-ins.
#include "tools/vorscreen/screen_printer.h"

#include "host/cp437.h"
#include "host/pc_colours.h"

namespace vorscreen {

namespace {

bool is_blank(std::uint8_t character) { return character == ' ' || character == 0; }

// Columns up to the last one that shows something: a glyph, or a background.
int visible_width(const Screen& screen, int row, bool colours_count) {
  int width = kColumns;
  while (width > 0 && is_blank(screen.character(row, width)) &&
         (!colours_count || host::attribute_background(screen.attribute(row, width)) == 0)) {
    --width;
  }
  return width;
}

std::string sgr(std::uint8_t attribute, GlyphEncoding encoding) {
  // An .ANS file's readers take bold for the bright half of the palette.
  int foreground = host::ansi_from_pc(host::attribute_foreground(attribute));
  bool bold = encoding == GlyphEncoding::Cp437 && host::is_bright(foreground);
  if (bold) foreground &= 7;
  std::string out = "\x1b[0";
  if (bold) out += ";" + std::to_string(host::kSgrBold);
  if (host::attribute_blinks(attribute)) out += ";" + std::to_string(host::kSgrBlink);
  out += ";" + std::to_string(host::sgr_foreground(foreground));
  out += ";" + std::to_string(host::sgr_background(host::ansi_from_pc(host::attribute_background(attribute))));
  return out + "m";
}

void put_glyph(std::string& out, std::uint8_t character, GlyphEncoding encoding) {
  if (encoding == GlyphEncoding::Utf8) {
    out += host::cp437_utf8(character);
  } else if (character < 32 || character == 127) {
    out += character == 0 ? ' ' : '.';
  } else {
    out += static_cast<char>(character);
  }
}

}  // namespace

std::string screen_as_ansi(const Screen& screen, GlyphEncoding encoding) {
  std::string out;
  std::string_view line_end = encoding == GlyphEncoding::Utf8 ? "\n" : "\r\n";
  for (int row = 1; row <= kRows; ++row) {
    int width = visible_width(screen, row, true);
    int current = -1;
    for (int column = 1; column <= width; ++column) {
      std::uint8_t attribute = screen.attribute(row, column);
      if (attribute != current) out += sgr(attribute, encoding);
      current = attribute;
      put_glyph(out, screen.character(row, column), encoding);
    }
    out += "\x1b[0m";
    out += line_end;
  }
  return out;
}

std::string screen_as_text(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    int width = visible_width(screen, row, false);
    for (int column = 1; column <= width; ++column) out += host::cp437_utf8(screen.character(row, column));
    out += '\n';
  }
  return out;
}

}  // namespace vorscreen
