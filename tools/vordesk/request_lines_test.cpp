// The request file's lines as vordesk sees them must be the doors' lines,
// byte for byte; each keeps where it stands so that done can cut it out.
#include "tools/vordesk/request_lines.h"

#include <gtest/gtest.h>

#include "console/files.h"
#include "console/test_support.h"
#include "tests/doubles/test_directory.h"

namespace vordesk {
namespace {

struct LinesCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> texts;  // as read
  std::vector<std::size_t> ends;   // line end lengths
};

const LinesCase kLinesCases[] = {
    {"empty file", "", {}, {}},
    {"one line", "Jan - A.ZIP -> x\r\n", {"Jan - A.ZIP -> x"}, {2}},
    {"last line without CR LF", "A\r\nB", {"A", "B"}, {2, 0}},
    {"trailing Ctrl-Z", "A\r\n\x1a", {"A"}, {2}},
    {"nothing read after a Ctrl-Z", "A\r\n\x1a" "B\r\n", {"A"}, {2}},
    {"lone CR ends a line", "A\rB\r\n", {"A", "B"}, {1, 2}},
    {"CR at the very end", "A\r", {"A"}, {1}},
    {"empty line between", "A\r\n\r\nB\r\n", {"A", "", "B"}, {2, 2, 2}},
    {"line feeds are data", std::string("A\nB\r\n"), {"A\nB"}, {2}},
    {"CR right after LF is data", std::string("A\n\rB\r\n"), {"A\n\rB"}, {2}},
    {"a NUL between LF and CR lets the CR end the line", std::string("A\n\0\rB\r\n", 7), {"A\n", "B"}, {1, 2}},
    {"NUL bytes dropped from the text", std::string("A\0B\r\n", 5), {"AB"}, {2}},
    {"CP437 bytes kept", "\x82t\xe9\r\n", {"\x82t\xe9"}, {2}},
};

TEST(RequestLines, SplitsAsTheDoorsRead) {
  for (const LinesCase& row : kLinesCases) {
    RequestLines lines = split_request_lines(row.bytes);
    std::vector<std::string> texts;
    std::vector<std::size_t> ends;
    std::string rebuilt;
    for (const StoredLine& line : lines.lines) {
      texts.push_back(line.text());
      ends.push_back(line.end_length);
      EXPECT_EQ(row.bytes.substr(line.offset, line.stored.size()), line.stored) << row.what;
      rebuilt += row.bytes.substr(line.offset, line.end_offset() - line.offset);
    }
    EXPECT_EQ(texts, row.texts) << row.what;
    EXPECT_EQ(ends, row.ends) << row.what;
    // The lines and their ends are every byte before the data's end.
    EXPECT_EQ(rebuilt, row.bytes.substr(0, lines.data_end)) << row.what;
  }
}

// The doors' own reader on the same files gives the same texts.
TEST(RequestLines, AgreeWithTheDoorsReader) {
  host::testing::TestDirectory directory;
  for (const LinesCase& row : kLinesCases) {
    host::testing::write_file(directory / "FILEREQ.BBS", row.bytes);
    std::vector<std::string> doors;
    host::FakeHost host;
    console::testing::run_logic(host, [&](console::Console& console) {
      console::open_input(console, directory.path() + "/FILEREQ.BBS", 1);
      while (!console::at_end(console, 1)) doors.push_back(console::read_file_line(console, 1));
      console::close_file(console, 1);
    });
    std::vector<std::string> ours;
    for (const StoredLine& line : split_request_lines(row.bytes).lines) ours.push_back(line.text());
    EXPECT_EQ(ours, doors) << row.what;
  }
}

}  // namespace
}  // namespace vordesk
