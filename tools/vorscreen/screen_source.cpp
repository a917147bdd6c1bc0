// Compiling a screen source. Lines are read in one pass; colour rows are
// resolved at the end, so colour keys may be defined anywhere in the file.
#include "tools/vorscreen/screen_source.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "tools/vorscreen/colour_names.h"
#include "tools/vorscreen/source_syntax.h"
#include "tools/vorscreen/tool_error.h"
#include "tools/vorscreen/utf8.h"

namespace vorscreen {

namespace {

enum class Section { None, Picture, Colours };

struct Line {
  int number;
  std::string_view text;
};

struct Cell {
  char32_t code;
  std::string_view text;  // its bytes in the line
  int column;             // in characters, from 1 (the opening '|' is column 1)
};

std::string code_point(char32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

std::string_view trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The cells of a row line (after its opening '|'), the closing '|' after
// column 80 dropped; faults in the UTF-8 or the width are errors.
std::vector<Cell> row_cells(const Line& line) {
  std::vector<Cell> cells;
  int column = 2;
  for (std::size_t at = 1; at < line.text.size(); ++column) {
    Utf8Character character = decode_utf8(line.text, at);
    if (!character.valid) throw SourceError(line.number, column, "this is not UTF-8 text");
    cells.push_back({character.code, line.text.substr(at, character.length), column});
    at += character.length;
  }
  if (cells.size() == kColumns + 1 && cells.back().code == kRowEdge) cells.pop_back();
  if (cells.size() > kColumns) {
    throw SourceError(line.number, cells[kColumns].column,
                      "the row is " + std::to_string(cells.size()) +
                          " columns wide; a screen has 80 (a '|' may close the row right after column 80)");
  }
  return cells;
}

void draw_picture_row(Screen& screen, int row, const Line& line) {
  for (const Cell& cell : row_cells(line)) {
    if (cell.code == '\t') throw SourceError(line.number, cell.column, "a tab has no fixed width on the screen; use spaces");
    std::optional<std::uint8_t> byte = terminal::cp437_from_unicode(cell.code);
    if (!byte) {
      bool printable = cell.code >= 0x20 && cell.code != 0x7F && !(cell.code >= 0x80 && cell.code < 0xA0);
      std::string shown = printable ? "'" + std::string(cell.text) + "' (" + code_point(cell.code) + ")" : code_point(cell.code);
      throw SourceError(line.number, cell.column, shown + " has no glyph in the PC character set (code page 437)");
    }
    screen.character(row, cell.column - 1) = *byte;
  }
}

struct Key {
  std::uint8_t attribute;
  int defined_on;  // line
};

struct Keys {
  std::map<char, Key> by_character;
  std::uint8_t default_attribute = kDefaultAttribute;
  std::optional<int> default_defined_on;
};

void colour_row(Screen& screen, int row, const Line& line, const Keys& keys) {
  for (const Cell& cell : row_cells(line)) {
    if (cell.code == ' ') continue;
    auto key = cell.code < 0x80 ? keys.by_character.find(static_cast<char>(cell.code)) : keys.by_character.end();
    if (key == keys.by_character.end()) {
      std::string shown(cell.text);
      std::string hint = is_key_character(cell.code) ? " (define it with a line such as '" + shown + " = yellow on blue')" : "";
      throw SourceError(line.number, cell.column, "'" + shown + "' is not a colour key" + hint);
    }
    screen.attribute(row, cell.column - 1) = key->second.attribute;
  }
}

// A line "K = phrase" or "default = phrase" (comment already removed).
void define_key(Keys& keys, const Line& line, std::string_view content, int indent) {
  std::size_t equals = content.find('=');
  std::string_view name = trim(content.substr(0, equals));
  std::string_view phrase = trim(content.substr(equals + 1));
  std::size_t phrase_at = content.find_first_not_of(" \t", equals + 1);
  int phrase_column = indent + static_cast<int>(phrase_at == std::string_view::npos ? equals + 1 : phrase_at) + 1;
  std::uint8_t attribute;
  try {
    attribute = parse_colour_phrase(phrase);
  } catch (const ToolError& error) {
    throw SourceError(line.number, phrase_column, error.what());
  }
  if (lower(name) == kDefaultKeyName) {
    if (keys.default_defined_on) {
      throw SourceError(line.number, indent + 1, "the default colour is already set on line " + std::to_string(*keys.default_defined_on));
    }
    keys.default_attribute = attribute;
    keys.default_defined_on = line.number;
    return;
  }
  if (name.size() != 1 || !is_key_character(static_cast<unsigned char>(name[0]))) {
    throw SourceError(line.number, indent + 1,
                      "'" + std::string(name) + "' cannot be a colour key; a key is one character other than a blank, "
                      "'#', '|' and '=' (or the word 'default')");
  }
  char key = name[0];
  if (auto earlier = keys.by_character.find(key); earlier != keys.by_character.end()) {
    throw SourceError(line.number, indent + 1,
                      "colour key '" + std::string(1, key) + "' is already defined on line " +
                          std::to_string(earlier->second.defined_on));
  }
  keys.by_character[key] = Key{attribute, line.number};
}

std::vector<Line> split_lines(std::string_view source) {
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);  // a byte order mark some editors write
  std::vector<Line> lines;
  int number = 1;
  while (!source.empty()) {
    std::size_t end = source.find('\n');
    std::string_view text = source.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({number++, text});
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  return lines;
}

// What has been read so far.
struct Reading {
  Screen screen = blank_screen();
  Keys keys;
  Section section = Section::None;
  std::optional<int> picture_line;
  std::optional<int> colours_line;
  int picture_rows = 0;
  std::vector<Line> colour_rows;  // resolved once every key is known
};

void read_row(Reading& reading, const Line& line) {
  if (reading.section == Section::None) throw SourceError(line.number, 1, "a row before any 'picture:' or 'colours:' line");
  if (reading.section == Section::Picture) {
    if (reading.picture_rows == kRows) throw SourceError(line.number, 1, "the picture has more than 25 rows");
    draw_picture_row(reading.screen, ++reading.picture_rows, line);
  } else {
    if (reading.colour_rows.size() == kRows) throw SourceError(line.number, 1, "the colour map has more than 25 rows");
    reading.colour_rows.push_back(line);
  }
}

void check_utf8(const Line& line) {
  int column = 1;
  for (std::size_t at = 0; at < line.text.size(); ++column) {
    Utf8Character character = decode_utf8(line.text, at);
    if (!character.valid) throw SourceError(line.number, column, "this is not UTF-8 text");
    at += character.length;
  }
}

// A section line, a colour key, a comment or a blank line.
void read_other_line(Reading& reading, const Line& line) {
  check_utf8(line);
  std::string_view content = line.text.substr(0, line.text.find('#'));
  int indent = static_cast<int>(content.find_first_not_of(" \t"));
  content = trim(content);
  if (content.empty()) return;
  std::string word = lower(content);
  if (word == kPictureSection || word == kColoursSection || word == kColorsSection) {
    bool picture = word == kPictureSection;
    std::optional<int>& seen = picture ? reading.picture_line : reading.colours_line;
    if (seen) {
      throw SourceError(line.number, indent + 1,
                        "a second '" + std::string(content) + "' section; the first one began on line " + std::to_string(*seen));
    }
    seen = line.number;
    reading.section = picture ? Section::Picture : Section::Colours;
  } else if (content.find('=') != std::string_view::npos) {
    define_key(reading.keys, line, content, indent);
  } else {
    throw SourceError(line.number, indent + 1,
                      "not understood: rows begin with '|' in the first column, colour keys read like "
                      "'Y = yellow on blue', and the sections begin with 'picture:' and 'colours:'");
  }
}

}  // namespace

Screen compile_source(std::string_view source) {
  Reading reading;
  for (const Line& line : split_lines(source)) {
    if (!line.text.empty() && line.text[0] == kRowEdge) {
      read_row(reading, line);
    } else {
      read_other_line(reading, line);
    }
  }
  if (!reading.picture_line) throw SourceError(0, 0, "there is no 'picture:' section");

  Screen& screen = reading.screen;
  for (int i = 0; i < terminal::kCellBytes; i += 2) screen.cells[i + 1] = reading.keys.default_attribute;
  for (std::size_t row = 0; row < reading.colour_rows.size(); ++row) {
    colour_row(screen, static_cast<int>(row) + 1, reading.colour_rows[row], reading.keys);
  }
  return screen;
}

}  // namespace vorscreen
