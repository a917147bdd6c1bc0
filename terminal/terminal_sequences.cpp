#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

std::string csi(const std::string& parameters, const char* final_bytes) { return "\x1b[" + parameters + final_bytes; }

}  // namespace

std::string counted_sequence(int count, char final_byte) {
  std::string sequence = "\x1b[";
  if (count != 1) sequence += std::to_string(count);
  return sequence + final_byte;
}

std::string cursor_position(int row, int column) {
  if (row == 1 && column == 1) return "\x1b[H";
  std::string parameters = std::to_string(row);
  if (column != 1) parameters += ";" + std::to_string(column);
  return csi(parameters, "H");
}

std::string erase_characters(int count) { return csi(std::to_string(count), "X"); }
std::string repeat_previous(int count) { return counted_sequence(count, 'b'); }
std::string insert_lines(int count) { return counted_sequence(count, 'L'); }
std::string delete_lines(int count) { return counted_sequence(count, 'M'); }
std::string scroll_region(int top, int bottom) { return csi(std::to_string(top) + ";" + std::to_string(bottom), "r"); }
std::string whole_screen_scrolls() { return "\x1b[r"; }
std::string autowrap(bool on) { return on ? "\x1b[?7h" : "\x1b[?7l"; }
std::string cursor_visibility(bool visible) { return visible ? "\x1b[?25h" : "\x1b[?25l"; }
std::string cursor_style(int style) { return csi(std::to_string(style), " q"); }

}  // namespace terminal
