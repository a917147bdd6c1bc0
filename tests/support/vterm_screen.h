// A terminal screen in memory (libvterm): the one reader of what a terminal
// shows, for the terminal harness, the caller's stream, the renderer's unit
// tests, the real terminals' captures and the benchmarks. It is fed the
// bytes a terminal receives and gives back cells in the PC's terms (the
// glyph, PC colours), the cursor, the bells and the terminal's answers.
//
// Rows and columns count from 1, as the programs count them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/support/child_process.h"

namespace e2e {

// How the terminal takes the bytes it is sent.
enum class ScreenEncoding {
  Utf8,   // a UTF-8 terminal (xterm, VTE, ...)
  Cp437,  // a BBS client with a CP437 font: every byte from 128 up is the glyph
          // of that code; 0 to 31 and 127 stay control characters
};

// The terminal's cursor.
enum class CursorShape { Block, Underline, BarLeft };
struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Block;
  bool blinking = true;
};

// No PC colour: the terminal's default colour or one outside the 16 colours.
constexpr int kNoPcColour = -1;

// One cell as the terminal shows it.
struct ScreenCell {
  char32_t character = U' ';     // a blank cell reads as U+0020
  int foreground = kNoPcColour;  // 0..15
  int background = kNoPcColour;  // 0..7 (8..15 if the terminal was given a bright one)
  bool blink = false;
  bool bold = false;
  bool default_foreground = true;  // the terminal's own colour, not one it was given
  bool default_background = true;
};

struct ScreenOptions {
  TerminalSize size;
  ScreenEncoding encoding = ScreenEncoding::Utf8;
  // Bold shows as the bright half of the palette, as on an ANSI-BBS client
  // or an 8-colour terminal; else bold is only reported.
  bool bold_is_bright = false;
};

class VtermScreen {
 public:
  explicit VtermScreen(ScreenOptions options = {});
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Bytes as the terminal receives them.
  void feed(std::string_view bytes);
  // A new size, as a terminal window takes one: what fits is kept.
  void resize(TerminalSize size);
  TerminalSize size() const { return options_.size; }

  // Reverse video is shown as the colours swapped.
  ScreenCell cell(int row, int column) const;
  CursorState cursor() const;
  // How many BEL bytes have rung.
  int bell_count() const;
  // What the terminal has answered (to a device-attributes query, say)
  // since the last call.
  std::string take_answers();

  // The text of a row, every cell (trailing blanks kept).
  std::string row_utf8(int row) const;
  // The same as CP437 bytes; a character CP437 has no code for reads as '?'.
  std::string row_cp437(int row) const;
  // Every row, one per line, trailing blanks cut: for failure messages.
  std::string text() const;

 private:
  struct Terminal;
  ScreenOptions options_;
  std::unique_ptr<Terminal> terminal_;
};

// Appends the UTF-8 form of one character.
void append_utf8(std::string& out, char32_t c);
// Cuts trailing blanks.
std::string trim_right(std::string_view text);

}  // namespace e2e
