// Reading and writing grid records: cells as they are, then three bytes of cursor.
#include "bench/grid_file.h"

#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::size_t kCursorBytes = 3;

}  // namespace

void write_grids(const std::string& path, const std::vector<terminal::Frame>& grids) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const terminal::Frame& grid : grids) {
    out.write(reinterpret_cast<const char*>(grid.cells.data()), terminal::kCellBytes);
    const char cursor[kCursorBytes] = {static_cast<char>(grid.cursor_row), static_cast<char>(grid.cursor_column),
                                       static_cast<char>(grid.cursor_visible ? 1 : 0)};
    out.write(cursor, kCursorBytes);
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<terminal::Frame> read_grids(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<terminal::Frame> grids;
  for (;;) {
    terminal::Frame grid;
    char cursor[kCursorBytes] = {};
    if (!in.read(reinterpret_cast<char*>(grid.cells.data()), terminal::kCellBytes)) break;
    if (!in.read(cursor, kCursorBytes)) throw std::runtime_error(path + ": record cut short");
    grid.cursor_row = cursor[0];
    grid.cursor_column = cursor[1];
    grid.cursor_visible = cursor[2] != 0;
    grids.push_back(grid);
  }
  return grids;
}

}  // namespace bench
