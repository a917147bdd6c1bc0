// Writing screen image files.
#include "tests/support/screen_image_file.h"

#include <stdexcept>

#include "console/screen_image_format.h"
#include "terminal/frame.h"

namespace e2e {

std::string whole_screen_image(const std::function<ImageCell(int row, int column)>& cell) {
  std::string cells;
  for (int row = 1; row <= terminal::kRows; ++row) {
    for (int column = 1; column <= terminal::kColumns; ++column) {
      ImageCell shown = cell(row, column);
      cells += static_cast<char>(shown.character);
      cells += static_cast<char>(shown.attribute);
    }
  }
  return whole_screen_image(cells);
}

std::string whole_screen_image(std::string_view cell_bytes) {
  if (cell_bytes.size() != static_cast<std::size_t>(terminal::kCellBytes)) throw std::logic_error("a whole screen is 4000 cell bytes");
  return console::screen_image_header_bytes(console::ScreenImageHeader{}) + std::string(cell_bytes);
}

std::string whole_screen_image(ImageCell every_cell) {
  return whole_screen_image([&](int, int) { return every_cell; });
}

}  // namespace e2e
