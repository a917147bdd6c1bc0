// Reading and writing text lines: CR LF line ends, Ctrl-Z as the end of the
// data, NUL bytes dropped on input.
#include <optional>
#include <string>

#include "console/ending.h"
#include "console/file_buffer.h"
#include "console/files.h"
#include "console/text_file_marks.h"
#include "console/texts.h"

namespace console {

namespace {

constexpr char kNul = 0;

}  // namespace

bool at_end(Console& console, int number, Where where) {
  OpenFile& file = numbered_file(console, number, where);
  if (file.mode == FileMode::Append) fatal_error(console, kBadFileMode, where);
  if (!read_byte(console, file, where)) return true;
  put_back(file);
  return false;
}

std::string read_file_line(Console& console, int number, Where where) {
  OpenFile& file = numbered_file(console, number, where);
  if (file.mode == FileMode::Append) fatal_error(console, kInputPastEndOfFile, where);
  std::optional<std::uint8_t> byte = read_byte(console, file, where);
  if (!byte) fatal_error(console, kInputPastEndOfFile, where);
  std::string line;
  std::optional<char> before;  // the line's byte before this one
  for (; byte; byte = read_byte(console, file, where)) {
    auto current = static_cast<char>(*byte);
    if (current == kCarriageReturn && carriage_return_ends_line(before)) {
      if (std::optional<std::uint8_t> next = read_byte(console, file, where);
          next && !completes_line_end(static_cast<char>(*next))) {
        put_back(file);
      }
      return line;
    }
    before = current;
    if (current == kNul) continue;
    if (line.size() == kLongestText) fatal_error(console, kOutOfStringSpace, where);
    line += current;
  }
  return line;
}

void write_file_line(Console& console, int number, std::string_view text, Where where) {
  OpenFile& file = numbered_file(console, number, where);
  if (file.mode == FileMode::Input) fatal_error(console, kBadFileMode, where);
  std::string line(text);
  // On a character device Ctrl-Z would mean the end to whatever reads it.
  if (file.device) std::erase(line, kEndOfData);
  line += kCarriageReturn;
  line += kLineFeed;
  store_line(console, file, line, where);
}

}  // namespace console
