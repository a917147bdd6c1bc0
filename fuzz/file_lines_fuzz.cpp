// Any file bytes: reading them as text lines gives exactly the lines of the
// line rules (CR ends a line unless it follows an LF of the line, LF is
// data, NUL is dropped, Ctrl-Z ends the data), whatever the 512-byte buffer
// boundaries; and appending a line afterwards writes it where the append
// search says (over the first Ctrl-Z of the last 128 bytes, else at the
// end), keeping every other byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "console/termination.h"
#include "fuzz/fuzz_support.h"

using fuzzing::require;

namespace {

constexpr char kEndOfData = 26;
constexpr std::size_t kLongestText = 32767;

struct Lines {
  std::vector<std::string> lines;
  bool out_of_string_space = false;
};

// The line rules, straight from their wording.
Lines expected_lines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfData));
  Lines result;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string line;
    bool after_line_feed = false;
    while (at < bytes.size()) {
      char c = bytes[at++];
      if (c == '\r' && !after_line_feed) {
        if (at < bytes.size() && bytes[at] == '\n') ++at;
        break;
      }
      after_line_feed = c == '\n';
      if (c == '\0') continue;
      if (line.size() == kLongestText) {
        result.out_of_string_space = true;
        return result;
      }
      line += c;
    }
    result.lines.push_back(line);
  }
  return result;
}

// The file after appending `line` by the append search.
std::string expected_after_append(std::string bytes, std::string_view line) {
  std::size_t window = bytes.size() > 128 ? bytes.size() - 128 : 0;
  std::size_t mark = bytes.find(kEndOfData, window);
  std::size_t start = mark == std::string::npos ? bytes.size() : mark;
  std::string written = std::string(line) + "\r\n";
  if (bytes.size() < start + written.size()) bytes.resize(start + written.size());
  std::copy(written.begin(), written.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const fuzzing::MemoryFile file;
  file.set(bytes);

  fuzzing::FuzzConsole run;
  Lines read;
  try {
    console::open_input(run.console, file.name(), 1);
    while (!console::at_end(run.console, 1)) read.lines.push_back(console::read_file_line(run.console, 1));
    console::close_file(run.console, 1);
  } catch (const console::ProgramEnding& ending) {
    require(ending.kind == console::ProgramEnding::Kind::Error && ending.error_number == 14,
            "reading a file fails only for a line beyond the longest text");
    read.out_of_string_space = true;
    console::close_all_files(run.console);
  }
  Lines expected = expected_lines(bytes);
  require(read.out_of_string_space == expected.out_of_string_space, "a line is too long exactly when the rules say");
  if (!expected.out_of_string_space) require(read.lines == expected.lines, "the lines are those of the line rules");

  const std::string line = "Q";
  console::open_append(run.console, file.name(), 1);
  console::write_file_line(run.console, 1, line);
  console::close_file(run.console, 1);
  require(file.bytes() == expected_after_append(std::string(bytes), line), "the line lands where the append search says");
  return 0;
}
