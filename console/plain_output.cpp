// Plain output: standard output is redirected, so it gets the bytes that
// put_text and print_line print, unchanged, and the report; the text screen
// is kept all the same, for the programs that read it back.
#include "console/console.h"
#include "console/display_output.h"

namespace console {

namespace {

class PlainOutput final : public DisplayOutput {
 public:
  Display mode() const override { return Display::Plain; }

  void put_text(Console& console, std::string_view text, ControlCodes codes) override {
    write_text(console.screen, text, codes);  // a bell would only end up in the redirected output
    console.host.write_plain(text);
  }

  void print_line(Console& console, std::string_view text) override {
    if (needs_new_row(console.screen, text.size())) new_line(console.screen);
    put_text(console, text, ControlCodes::Obeyed);
    new_line(console.screen);
    console.host.write_plain(kLineEnd);
  }

  void beep(Console&) override {}

  void show_edit_line(Console&, TextEcho&, const EditLine&) override {}

  void enter_edit_line(Console& console, const EditLine& line) override {
    console.host.write_plain(line.text);
    console.host.write_plain(kLineEnd);
  }

  void write_console_text(Console& console, std::string_view bytes) override { console.host.write_plain(bytes); }

  void refresh(Console&) override {}
};

}  // namespace

std::unique_ptr<DisplayOutput> plain_output() { return std::make_unique<PlainOutput>(); }

}  // namespace console
