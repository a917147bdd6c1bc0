// Full-screen output: the terminal is drawn the text screen's frames and
// nothing else, so it only ever shows what the text screen holds.
#include "console/console.h"
#include "console/display_output.h"

namespace console {

namespace {

// Text calls change only console.screen, and the terminal shows the result once refresh hands the
// frame to the host. Bells skip the frame and go straight to the host. The class keeps no state of
// its own.
class FullScreenOutput final : public DisplayOutput {
 public:
  Display mode() const override { return Display::FullScreen; }

  void put_text(Console& console, std::string_view text, ControlCodes codes) override {
    int bells = write_text(console.screen, text, codes);
    for (int i = 0; i < bells; ++i) console.host.beep();
  }

  void print_line(Console& console, std::string_view text) override {
    if (needs_new_row(console.screen, text.size())) new_line(console.screen);
    put_text(console, text, ControlCodes::Obeyed);
    new_line(console.screen);
  }

  void beep(Console& console) override { console.host.beep(); }

  // The line editor updates console.screen before it calls either of these, so nothing is left to
  // do here.
  void show_edit_line(Console&, TextEcho&, const EditLine&) override {}
  void enter_edit_line(Console&, const EditLine&) override {}

  void write_console_text(Console& console, std::string_view bytes) override {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      // The pair is matched within one call only; a CR LF split across two calls is drawn as two
      // single bytes.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        new_line(console.screen);
        ++i;
      } else {
        draw_byte(console.screen, static_cast<std::uint8_t>(c));
      }
    }
  }

  void refresh(Console& console) override {
    TextScreen& screen = console.screen;
    screen.memory.cursor_row = screen.row;
    // Only the frame gets the translated column; screen.column keeps its pending wrap for the next
    // write.
    screen.memory.cursor_column = screen.column == kWrapPending ? kScreenColumns : screen.column;
    console.host.draw(screen.memory);
  }
};

}  // namespace

std::unique_ptr<DisplayOutput> full_screen_output() { return std::make_unique<FullScreenOutput>(); }

}  // namespace console
