// For the renderer's tests: frames to draw, edited as the text screen edits
// its cells, the print window scrolling by the text screen's own rule.
#pragma once

#include <cstdint>
#include <string_view>

#include "terminal/frame.h"
#include "terminal/print_window.h"

namespace host::testing {

struct Canvas {
  terminal::Frame frame;

  void put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    frame.character(row, column) = character;
    frame.attribute(row, column) = attribute;
  }
  // The text from `column` on, as far as column 80.
  void text(int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (char c : characters) {
      if (column > terminal::kColumns) break;
      put(row, column++, static_cast<std::uint8_t>(c), attribute);
    }
  }
  void fill_row(int row, std::uint8_t character, std::uint8_t attribute) {
    for (int column = 1; column <= terminal::kColumns; ++column) put(row, column, character, attribute);
  }
  void fill(std::uint8_t character, std::uint8_t attribute) {
    for (int row = 1; row <= terminal::kRows; ++row) fill_row(row, character, attribute);
  }
  // Rows 1..24 up by `count`, the new rows blank in `attribute`; row 25 stays.
  void scroll(int count, std::uint8_t attribute) { terminal::scroll_print_window(frame.cells, count, attribute); }
  void cursor(int row, int column, bool visible = false, terminal::CursorShape shape = terminal::CursorShape::Underline) {
    frame.cursor_row = row;
    frame.cursor_column = column;
    frame.cursor_visible = visible;
    frame.cursor_shape = shape;
  }
};

}  // namespace host::testing
