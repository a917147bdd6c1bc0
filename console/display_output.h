// What the user is given of the console's output, one implementation per
// display mode. The text screen is kept up to date in every mode; the modes
// differ in what reaches the host: frames (full screen), text lines and the
// editor's echo (text only), or the printed bytes as they are (plain). The
// console picks one when it is made; the services call it without asking
// which.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "console/text_screen.h"

namespace console {

struct Console;

// How the console reaches the user, chosen at start.
enum class Display {
  FullScreen,  // standard output is a terminal: the text screen is drawn on it
  TextOnly,    // a terminal that cannot address the cursor: what is printed goes
               // out as text lines in its encoding, typed keys are echoed
  Plain,       // standard output is redirected: the printed bytes as they are
};

// The line end the console writes where it writes bytes.
constexpr std::string_view kLineEnd = "\r\n";

// What a text-only terminal shows of the edit line: the bytes echoed since
// the prompt, and where its cursor stands among them.
struct TextEcho {
  std::string shown;
  std::size_t cursor = 0;
};

class DisplayOutput {
 public:
  virtual ~DisplayOutput() = default;

  virtual Display mode() const = 0;
  // put_text: the bytes at the cursor, no line end, no fit test.
  virtual void put_text(Console& console, std::string_view text, ControlCodes codes) = 0;
  // print_line: on a new row when the text does not fit in the rest of the
  // current one, the text, a line end.
  virtual void print_line(Console& console, std::string_view text) = 0;
  virtual void beep(Console& console) = 0;
  // The edit line as a key left it; the text screen already shows it.
  virtual void show_edit_line(Console& console, TextEcho& echo, const EditLine& line) = 0;
  // Enter took the edit line; the screen's cursor stands on the row below.
  virtual void enter_edit_line(Console& console, const EditLine& line) = 0;
  // Bytes as DOS's direct console output writes them (the report, "*Break*",
  // the closing prompt): at the cursor in the current colours, CR LF a line
  // end; straight to standard output where it is no screen.
  virtual void write_console_text(Console& console, std::string_view bytes) = 0;
  // Brings the terminal up to date with the text screen.
  virtual void refresh(Console& console) = 0;
};

std::unique_ptr<DisplayOutput> full_screen_output();
std::unique_ptr<DisplayOutput> text_only_output();
std::unique_ptr<DisplayOutput> plain_output();

}  // namespace console
