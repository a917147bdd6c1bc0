// Writing one request line.
#include "bbs/request_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/files.h"
#include "console/text_file_marks.h"
#include "console/texts.h"

namespace bbs {

namespace {

constexpr int kRequestFileNumber = 1;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAfterMailbox = " - ";
constexpr std::string_view kAfterFileName = " -> ";

// Whether bytes written after `before` start a line of their own for a
// reader: at the start of the file, or after a line end. A line feed alone
// counts as one too, since nothing written after it could start a line.
bool starts_a_line(std::optional<std::uint8_t> before) { return !before || *before == '\r' || *before == '\n'; }

}  // namespace

std::string request_line(const RequestEntry& entry) {
  std::string line;
  line.reserve(entry.mailbox.size() + kAfterMailbox.size() + entry.file_name.size() + kAfterFileName.size() +
               entry.description.size());
  line += entry.mailbox;
  line += kAfterMailbox;
  line += entry.file_name;
  line += kAfterFileName;
  line += entry.description;
  return line;
}

std::optional<RequestEntry> parse_request_line(std::string_view line) {
  std::size_t after_mailbox = line.find(kAfterMailbox);
  if (after_mailbox == std::string_view::npos) return std::nullopt;
  std::size_t file_start = after_mailbox + kAfterMailbox.size();
  std::size_t after_file = line.find(kAfterFileName, file_start);
  if (after_file == std::string_view::npos) return std::nullopt;
  RequestEntry entry;
  entry.mailbox = line.substr(0, after_mailbox);
  entry.file_name = line.substr(file_start, after_file - file_start);
  entry.description = line.substr(after_file + kAfterFileName.size());
  return entry;
}

std::string without_end_of_data_marks(std::string_view text) {
  std::string kept(text);
  kept.erase(std::remove(kept.begin(), kept.end(), console::kEndOfData), kept.end());
  return kept;
}

void append_request(console::Console& console, std::string_view home, const RequestEntry& entry) {
  std::string path = console::join_texts(console, home, kRequestFileName);
  console::open_append(console, path, kRequestFileNumber);
  // A file whose last line was cut before its line end (a crash elsewhere,
  // an editor) gets that line end first, in the same write, so the request
  // is never glued to the fragment.
  std::string bytes = request_line(entry);
  if (!starts_a_line(console::byte_before_append_point(console, kRequestFileNumber))) bytes.insert(0, kLineEnd);
  console::write_file_line(console, kRequestFileNumber, bytes);
  console::close_file(console, kRequestFileNumber);
}

}  // namespace bbs
