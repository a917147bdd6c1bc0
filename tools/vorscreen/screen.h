// The 80 x 25 colour text screen as a screen image holds it: 4000 bytes in
// display-memory layout, row after row, character byte then attribute byte.
#pragma once

#include <array>
#include <cstdint>

namespace vorscreen {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kScreenBytes = kRows * kColumns * 2;
// Light grey on black: what a cleared screen shows and what the programs print in.
constexpr std::uint8_t kDefaultAttribute = 7;

struct Screen {
  std::array<std::uint8_t, kScreenBytes> bytes{};

  // Spaces in light grey on black, as the programs' screen is after clearing.
  static Screen blank() {
    Screen screen;
    for (int i = 0; i < kScreenBytes; i += 2) {
      screen.bytes[i] = ' ';
      screen.bytes[i + 1] = kDefaultAttribute;
    }
    return screen;
  }

  // Rows and columns count from 1.
  static constexpr int index(int row, int column) { return ((row - 1) * kColumns + (column - 1)) * 2; }
  std::uint8_t& character(int row, int column) { return bytes[index(row, column)]; }
  std::uint8_t& attribute(int row, int column) { return bytes[index(row, column) + 1]; }
  std::uint8_t character(int row, int column) const { return bytes[index(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return bytes[index(row, column) + 1]; }

  bool operator==(const Screen&) const = default;
};

}  // namespace vorscreen
