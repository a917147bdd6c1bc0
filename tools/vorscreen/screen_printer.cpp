// Printing a screen. A cell byte never reaches the output as a control
// character: its glyph is the one the programs send (terminal/render_glyphs.h).
#include "tools/vorscreen/screen_printer.h"

#include "terminal/cp437.h"
#include "terminal/pc_colours.h"
#include "terminal/render_glyphs.h"

namespace vorscreen {

namespace {

bool is_blank(std::uint8_t character) { return character == ' ' || character == 0; }

// Columns up to the last one that shows something: a glyph, or a background.
int visible_width(const Screen& screen, int row, bool colours_count) {
  int width = kColumns;
  while (width > 0 && is_blank(screen.character(row, width)) &&
         (!colours_count || terminal::attribute_background(screen.attribute(row, width)) == 0)) {
    --width;
  }
  return width;
}

std::string sgr(std::uint8_t attribute, terminal::Encoding encoding) {
  // An .ANS file's readers take bold for the bright half of the palette.
  int foreground = terminal::ansi_from_pc(terminal::attribute_foreground(attribute));
  bool bold = encoding == terminal::Encoding::Cp437 && terminal::is_bright(foreground);
  if (bold) foreground &= 7;
  std::string out = "\x1b[0";
  if (bold) out += ";" + std::to_string(terminal::kSgrBold);
  if (terminal::attribute_blinks(attribute)) out += ";" + std::to_string(terminal::kSgrBlink);
  out += ";" + std::to_string(terminal::sgr_foreground(foreground));
  out += ";" + std::to_string(terminal::sgr_background(terminal::ansi_from_pc(terminal::attribute_background(attribute))));
  return out + "m";
}

}  // namespace

std::string screen_as_ansi(const Screen& screen, terminal::Encoding encoding) {
  const terminal::GlyphTable glyphs(encoding);
  std::string out;
  std::string_view line_end = encoding == terminal::Encoding::Utf8 ? "\n" : "\r\n";
  for (int row = 1; row <= kRows; ++row) {
    int width = visible_width(screen, row, true);
    int current = -1;
    for (int column = 1; column <= width; ++column) {
      std::uint8_t attribute = screen.attribute(row, column);
      if (attribute != current) out += sgr(attribute, encoding);
      current = attribute;
      out += glyphs.bytes(glyphs.look(screen.character(row, column)));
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
    for (int column = 1; column <= width; ++column) out += terminal::cp437_utf8(screen.character(row, column));
    out += '\n';
  }
  return out;
}

}  // namespace vorscreen
