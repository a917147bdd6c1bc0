// Writing a screen source: colour keys in order of first use, picture rows
// and colour rows framed by '|' so that the two line up column for column.
#include "tools/vorscreen/source_writer.h"

#include <array>
#include <map>
#include <vector>

#include "terminal/cp437.h"
#include "tools/vorscreen/colour_names.h"
#include "tools/vorscreen/source_syntax.h"
#include "tools/vorscreen/tool_error.h"

namespace vorscreen {

namespace {

// Letters first: they read best in a colour map.
std::string key_alphabet() {
  std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (char c = '!'; c <= '~'; ++c) {
    if (is_key_character(static_cast<unsigned char>(c)) && keys.find(c) == std::string::npos) keys += c;
  }
  return keys;
}

std::uint8_t most_used_attribute(const Screen& screen) {
  std::array<int, 256> uses{};
  for (int i = 1; i < terminal::kCellBytes; i += 2) ++uses[screen.cells[i]];
  int best = kDefaultAttribute;
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (uses[attribute] > uses[best]) best = attribute;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::string write_source(const Screen& screen, std::string_view made_from) {
  std::uint8_t default_attribute = most_used_attribute(screen);
  std::string alphabet = key_alphabet();
  std::map<std::uint8_t, char> keys;
  std::vector<std::uint8_t> order;
  for (int i = 1; i < terminal::kCellBytes; i += 2) {
    std::uint8_t attribute = screen.cells[i];
    if (attribute == default_attribute || keys.count(attribute)) continue;
    if (order.size() == alphabet.size()) {
      throw ToolError("the screen uses more than " + std::to_string(alphabet.size() + 1) +
                      " different colours, more than a screen source can name");
    }
    keys[attribute] = alphabet[order.size()];
    order.push_back(attribute);
  }

  std::string out;
  out += "# Screen source written by vorscreen from " + std::string(made_from) + ".\n";
  out += "# 'vorscreen compile' turns it into a screen image; docs/screen-source.md tells how it reads.\n\n";
  out += std::string(kDefaultKeyName) + " = " + colour_phrase(default_attribute) + "\n";
  for (std::uint8_t attribute : order) out += std::string(1, keys[attribute]) + " = " + colour_phrase(attribute) + "\n";

  out += "\n" + std::string(kPictureSection) + "\n";
  for (int row = 1; row <= kRows; ++row) {
    out += kRowEdge;
    for (int column = 1; column <= kColumns; ++column) out += terminal::cp437_utf8(screen.character(row, column));
    out += kRowEdge;
    out += '\n';
  }
  out += "\n" + std::string(kColoursSection) + "\n";
  for (int row = 1; row <= kRows; ++row) {
    out += kRowEdge;
    for (int column = 1; column <= kColumns; ++column) {
      std::uint8_t attribute = screen.attribute(row, column);
      out += attribute == default_attribute ? ' ' : keys[attribute];
    }
    out += kRowEdge;
    out += '\n';
  }
  return out;
}

}  // namespace vorscreen
