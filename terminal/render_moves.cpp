// Choosing the cheapest cursor move.
#include "terminal/render_moves.h"

#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

std::string repeated(int count, char byte) { return std::string(static_cast<std::size_t>(count), byte); }

std::string shorter(std::string a, std::string b) { return b.size() < a.size() ? b : a; }

std::string vertical(int from, int to) {
  if (to > from) return counted_sequence(to - from, 'B');
  if (to < from) return counted_sequence(from - to, 'A');
  return {};
}

// Down by line feeds from column 1. Only there: a terminal with output
// processing on (onlcr, which a telnet server may turn back on) or a BBS
// that cooks a door's output turns LF into CR LF, which keeps column 1
// and nothing else.
std::string down_from_column_one(int from, int to) {
  if (to > from) return shorter(repeated(to - from, '\n'), counted_sequence(to - from, 'B'));
  return vertical(from, to);
}

std::string horizontal(int from, int to) {
  if (to > from) return counted_sequence(to - from, 'C');
  if (to < from) return shorter(repeated(from - to, '\b'), counted_sequence(from - to, 'D'));
  return {};
}

std::string absolute(CursorPosition to) { return cursor_position(to.row, to.column); }

}  // namespace

std::string cursor_move(std::optional<CursorPosition> from, CursorPosition to) {
  if (!from) return absolute(to);
  if (*from == to) return {};
  std::string down_or_up = vertical(from->row, to.row);
  std::string best = absolute(to);
  best = shorter(best, down_or_up + horizontal(from->column, to.column));
  if (to.column != from->column || to.row > from->row) {
    std::string to_column_one = from->column == 1 ? "" : "\r";
    best = shorter(best, to_column_one + down_from_column_one(from->row, to.row) + horizontal(1, to.column));
  }
  return best;
}

}  // namespace terminal
