// A 25 x 80 terminal screen (libvterm) fed the bytes a caller's terminal
// receives over a stream: what a telnet or socket caller sees, read back
// row by row and cell by cell.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/vterm_screen.h"

namespace e2e {

class StreamScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Bytes as the terminal receives them (UTF-8).
  void feed(std::string_view bytes) { screen_.feed(bytes); }
  // The character of a cell (rows and columns count from 1); a blank is U+0020.
  char32_t character(int row, int column) const;
  // The text of a row, trailing blanks cut.
  std::string row_text(int row) const;
  // Every row, one per line: for failure messages.
  std::string text() const { return screen_.text(); }

 private:
  VtermScreen screen_;
};

}  // namespace e2e
