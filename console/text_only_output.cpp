// Text-only output: what the screen operations print, as the text lines a
// terminal without cursor addressing can show. Glyphs in the terminal's
// encoding (the host turns cell bytes into them, none a control), CR LF for
// a line end, BEL for code 7, the blanks the text screen drew for code 9.
// The codes that move the cursor or clear the window (11, 12, 28 to 31)
// have no text form and are left out; so is locate. The line editor's echo
// is glyphs, blanks and backspaces. The text screen itself is kept up to
// date as in every mode.
#include "console/console.h"
#include "console/display_output.h"

namespace console {

namespace {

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

class TextOnlyOutput final : public DisplayOutput {
 public:
  Display mode() const override { return Display::TextOnly; }

  void put_text(Console& console, std::string_view text, ControlCodes codes) override {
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

  void print_line(Console& console, std::string_view text) override {
    if (needs_new_row(console.screen, text.size())) end_line(console);
    put_text(console, text, ControlCodes::Obeyed);
    end_line(console);
  }

  void beep(Console& console) override { console.host.beep(); }

  // Brings the terminal from what it shows to `line` with glyphs, blanks and
  // backspaces only: back to the first byte that differs, the rest written
  // anew, blanks over what is left over, back to the cursor position. Typing
  // at the end echoes the typed glyph alone, Backspace there BS, blank, BS.
  void show_edit_line(Console& console, TextEcho& echo, const EditLine& line) override {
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

  void enter_edit_line(Console& console, const EditLine&) override { console.host.write_plain(kLineEnd); }

  void write_console_text(Console& console, std::string_view bytes) override { console.host.write_plain(bytes); }

  void refresh(Console&) override {}

 private:
  void end_line(Console& console) {
    new_line(console.screen);
    console.host.write_plain(kLineEnd);
  }
};

}  // namespace

std::unique_ptr<DisplayOutput> text_only_output() { return std::make_unique<TextOnlyOutput>(); }

}  // namespace console
