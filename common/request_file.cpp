// Writing one request line.
#include "common/request_file.h"

#include <algorithm>

#include "console/files.h"

namespace common {

namespace {
constexpr int kRequestFileNumber = 1;
constexpr char kEndOfData = 26;
}  // namespace

std::string request_line(const RequestEntry& entry) {
  std::string line;
  line.reserve(entry.mailbox.size() + entry.file_name.size() + entry.description.size() + 7);
  line += entry.mailbox;
  line += " - ";
  line += entry.file_name;
  line += " -> ";
  line += entry.description;
  return line;
}

std::string without_end_of_data_marks(std::string_view text) {
  std::string kept(text);
  kept.erase(std::remove(kept.begin(), kept.end(), kEndOfData), kept.end());
  return kept;
}

void append_request(console::Console& console, std::string_view home, const RequestEntry& entry,
                    console::Where where) {
  std::string path(home);
  path += kRequestFileName;
  console::open_append(console, path, kRequestFileNumber, where);
  console::write_file_line(console, kRequestFileNumber, request_line(entry), where);
  console::close_file(console, kRequestFileNumber, where);
}

}  // namespace common
