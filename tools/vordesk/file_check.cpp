// Finding what the doors would not have written.
#include "tools/vordesk/file_check.h"

#include <cstdio>

#include "bbs/request_file.h"
#include "console/line_editor.h"

namespace vordesk {

namespace {

std::string byte_name(unsigned char byte) {
  char name[8];
  std::snprintf(name, sizeof name, "0x%02X", byte);
  return name;
}

}  // namespace

bool typed_field_can_hold(unsigned char byte) {
  // The editor's own table decides; what the request file's writer removes
  // never reaches the file.
  terminal::KeyEvent key{byte, 0};
  if (byte == 0 || console::edit_action(key) != console::EditAction::Store) return false;
  return bbs::without_end_of_data_marks(std::string(1, static_cast<char>(byte))).size() == 1;
}

void check_request_line(std::size_t number, const StoredLine& line, const std::function<void(FileProblem)>& found) {
  for (std::size_t column = 0; column < line.stored.size(); ++column) {
    auto byte = static_cast<unsigned char>(line.stored[column]);
    if (!typed_field_can_hold(byte)) {
      found({line.offset + column + 1, number, column + 1, "byte " + byte_name(byte) + ", which no field of the form can hold"});
    }
  }
  std::size_t end = line.offset + line.stored.size() + 1;
  if (line.end_length == 1) {
    found({end, number, line.stored.size() + 1, "a CR without a line feed ends the line"});
  } else if (line.end_length == 0) {
    found({end, number, line.stored.size() + 1, "the line has no CR LF at its end: the next request would be appended to it"});
  }
}

std::optional<FileProblem> check_data_end(std::size_t data_end, std::size_t length) {
  if (data_end + 1 >= length) return std::nullopt;
  return FileProblem{data_end + 1, 0, 0,
                     "a Ctrl-Z ends the data here, before the end of the file: the doors never read the " +
                         std::to_string(length - data_end - 1) + " bytes after it"};
}

std::vector<FileProblem> check_request_lines(const RequestLines& file) {
  std::vector<FileProblem> problems;
  auto found = [&](FileProblem problem) { problems.push_back(std::move(problem)); };
  for (std::size_t index = 0; index < file.lines.size(); ++index) check_request_line(index + 1, file.lines[index], found);
  if (std::optional<FileProblem> mark = check_data_end(file.data_end, file.length)) problems.push_back(*mark);
  return problems;
}

}  // namespace vordesk
