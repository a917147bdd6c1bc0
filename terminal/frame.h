// What the terminal is to show: 80 x 25 cells in the PC display-memory
// layout (row after row, character byte then attribute byte) and a cursor.
#pragma once

#include <array>
#include <cstdint>

namespace terminal {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kCellBytes = kRows * kColumns * 2;

// The cells alone, as a screen image holds them.
using Cells = std::array<std::uint8_t, kCellBytes>;

enum class CursorShape { Underline, HalfBlock };

struct Frame {
  Cells cells{};
  int cursor_row = 1;     // 1..25
  int cursor_column = 1;  // 1..80
  bool cursor_visible = false;
  CursorShape cursor_shape = CursorShape::Underline;

  static constexpr int index(int row, int column) { return ((row - 1) * kColumns + (column - 1)) * 2; }
  std::uint8_t character(int row, int column) const { return cells[index(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return cells[index(row, column) + 1]; }
  std::uint8_t& character(int row, int column) { return cells[index(row, column)]; }
  std::uint8_t& attribute(int row, int column) { return cells[index(row, column) + 1]; }

  bool operator==(const Frame&) const = default;
};

}  // namespace terminal
