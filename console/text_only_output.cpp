// Printing and echoing as text lines.
#include "console/text_only_output.h"

namespace console {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void back(Console& console, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) console.host.write_plain("\b");
}

// The terminal's cursor from `from` to `to` on a row showing `shown`:
// backspaces, or the shown bytes written over again.
void move_along(Console& console, const std::string& shown, std::size_t from, std::size_t to) {
  if (from > to) {
    back(console, from - to);
  } else if (from < to) {
    console.host.write_glyphs(std::string_view(shown).substr(from, to - from));
  }
}

}  // namespace

void put_text_as_text(Console& console, std::string_view text, ControlCodes codes) {
  std::size_t glyphs_from = 0;
  auto write_glyphs_up_to = [&](std::size_t end) {
    if (end > glyphs_from) console.host.write_glyphs(text.substr(glyphs_from, end - glyphs_from));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    ByteEffect effect = write_byte(console.screen, static_cast<std::uint8_t>(text[i]), codes);
    if (effect.kind == ByteEffect::Kind::Glyph) continue;
    write_glyphs_up_to(i);
    glyphs_from = i + 1;
    switch (effect.kind) {
      case ByteEffect::Kind::Bell: console.host.beep(); break;
      case ByteEffect::Kind::Tab:
        console.host.write_glyphs(std::string(static_cast<std::size_t>(effect.blanks), ' '));
        break;
      case ByteEffect::Kind::LineEnd: console.host.write_plain(kLineEnd); break;
      default: break;  // no text form
    }
  }
  write_glyphs_up_to(text.size());
}

void end_text_line(Console& console) { console.host.write_plain(kLineEnd); }

void echo_edit_line(Console& console, TextEcho& echo, const EditLine& line) {
  const std::string& target = line.text;
  std::size_t same = 0;
  while (same < echo.shown.size() && same < target.size() && echo.shown[same] == target[same]) ++same;

  if (same == echo.shown.size() && same == target.size()) {
    move_along(console, target, echo.cursor, line.cursor);
    echo.cursor = line.cursor;
    return;
  }
  move_along(console, echo.shown, echo.cursor, same);
  console.host.write_glyphs(std::string_view(target).substr(same));
  std::size_t at = target.size();
  if (echo.shown.size() > target.size()) {
    console.host.write_glyphs(std::string(echo.shown.size() - target.size(), ' '));
    at = echo.shown.size();
  }
  back(console, at - line.cursor);
  echo.shown = target;
  echo.cursor = line.cursor;
}

}  // namespace console
