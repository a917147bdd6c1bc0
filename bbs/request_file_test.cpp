// The request line and its append to the request file, against real files:
// the exact bytes written, what was there before, lines of any length, and
// the failures.
#include "bbs/request_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/termination.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"

namespace bbs {
namespace {

using host::testing::read_file;
using host::testing::TestDirectory;
using host::testing::write_file;

// Runs `steps` on a console of their own; the run-time error they ended
// with, 0 when none.
int error_of(const std::function<void(console::Console&)>& steps) {
  host::FakeHost fake(false, false);
  console::Console console(fake, console::testing::kTestIdentity, {}, {});
  try {
    steps(console);
  } catch (const console::ProgramEnding& ending) {
    return ending.error_number;
  }
  return 0;
}

// The BBS home directory as find_bbs_home gives it: ending in "\".
std::string home_of(const TestDirectory& directory) { return directory.path() + "\\"; }

struct LineCase {
  RequestEntry entry;
  std::string line;
};

TEST(RequestLine, MailboxFileDescriptionExactlyAsTyped) {
  const LineCase cases[] = {
      {{"game.zip", "fun", "john"}, "john - game.zip -> fun"},
      {{"game.zip", "", "john"}, "john - game.zip -> "},                 // empty description: trailing blank kept
      {{"a - b -> c", "x -> y", "p - q"}, "p - q - a - b -> c -> x -> y"},  // separators inside texts unchanged
      {{"   ", " d ", " m "}, std::string(" m ") + " - " + "   " + " -> " + " d "},  // blanks neither trimmed nor added
  };
  for (const LineCase& c : cases) EXPECT_EQ(request_line(c.entry), c.line);
}

TEST(RequestLine, SplitAtTheFirstSeparators) {
  struct Case {
    const char* line;
    std::optional<RequestEntry> entry;
  };
  const Case cases[] = {
      {"Jan - FOO.ZIP -> A foo", RequestEntry{"FOO.ZIP", "A foo", "Jan"}},
      {"Jan - FOO.ZIP -> ", RequestEntry{"FOO.ZIP", "", "Jan"}},          // empty description
      {"A - B - C -> D -> E", RequestEntry{"B - C", "D -> E", "A"}},      // separators typed in later texts
      {"Jan -> X - Y", std::nullopt},                                     // no " -> " after the " - "
      {"no separators", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& row : cases) {
    std::optional<RequestEntry> entry = parse_request_line(row.line);
    ASSERT_EQ(entry.has_value(), row.entry.has_value()) << row.line;
    if (!entry) continue;
    EXPECT_EQ(entry->mailbox, row.entry->mailbox) << row.line;
    EXPECT_EQ(entry->file_name, row.entry->file_name) << row.line;
    EXPECT_EQ(entry->description, row.entry->description) << row.line;
    EXPECT_EQ(request_line(*entry), row.line) << "forming the split line again";
  }
}

struct AppendCase {
  const char* what;
  const char* existing_name;  // the file as found in the home; nullptr: none
  std::string before;
  std::string after;
};

TEST(AppendRequest, AddsOneLineAfterWhatIsThere) {
  const RequestEntry entry{"game.zip", "fun", "john"};
  const std::string line = "john - game.zip -> fun\r\n";
  const AppendCase cases[] = {
      {"first request creates the file", nullptr, "", line},
      {"earlier lines stay", "FILEREQ.BBS", "ann - a.zip -> \r\nbob - b.arj -> old\r\n",
       "ann - a.zip -> \r\nbob - b.arj -> old\r\n" + line},
      {"a trailing Ctrl-Z is written over", "FILEREQ.BBS", "ann - a.zip -> \r\n\x1a", "ann - a.zip -> \r\n" + line},
      {"an empty file", "FILEREQ.BBS", "", line},
      {"the name found ignoring case", "FileReq.bbs", "ann - a.zip -> \r\n", "ann - a.zip -> \r\n" + line},
      // A last line cut before its line end gets one before the request.
      {"a cut last line", "FILEREQ.BBS", "ann - a.zip -> \r\nKees - C.Z", "ann - a.zip -> \r\nKees - C.Z\r\n" + line},
      {"a Ctrl-Z after a cut line", "FILEREQ.BBS", "Kees - C.Z\x1a", "Kees - C.Z\r\n" + line},
      {"a lone CR ends the last line too", "FILEREQ.BBS", "ann\r", "ann\r" + line},
      // The byte before the append point lies outside the 128-byte window.
      {"a Ctrl-Z first in the window after a cut line", "FILEREQ.BBS",
       std::string(200, 'x') + "\x1a" + std::string(127, 'y'),
       std::string(200, 'x') + "\r\n" + line + std::string(127 - 2 - line.size() + 1, 'y')},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestDirectory home;
    std::string name = c.existing_name != nullptr ? c.existing_name : "FILEREQ.BBS";
    if (c.existing_name != nullptr) write_file(home / name, c.before);
    EXPECT_EQ(error_of([&](console::Console& console) { append_request(console, home_of(home), entry); }), 0);
    EXPECT_EQ(read_file(home / name), c.after);
    // One request file, however it was spelt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1);
  }
}

TEST(AppendRequest, ALineLongerThan255IsWrittenAndReadBackWhole) {
  TestDirectory home;
  const RequestEntry longest{std::string(255, 'f'), std::string(255, 'd'), std::string(255, 'm')};
  const std::string expected = std::string(255, 'm') + " - " + std::string(255, 'f') + " -> " + std::string(255, 'd');
  ASSERT_EQ(expected.size(), 772u);

  std::vector<std::string> lines;
  int error = error_of([&](console::Console& console) {
    append_request(console, home_of(home), RequestEntry{"a", "", "b"});
    append_request(console, home_of(home), longest);
    console::open_input(console, home_of(home) + "FILEREQ.BBS", 1);
    while (!console::at_end(console, 1)) lines.push_back(console::read_file_line(console, 1));
    console::close_file(console, 1);
  });
  EXPECT_EQ(error, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"b - a -> ", expected}));
}

TEST(AppendRequest, FailuresEndTheRunAndLeaveNoFile) {
  TestDirectory home;
  const RequestEntry entry{"game.zip", "fun", "john"};
  // A directory where the request file should be: access denied, also as root.
  std::filesystem::create_directory(home / "FILEREQ.BBS");
  EXPECT_EQ(error_of([&](console::Console& console) { append_request(console, home_of(home), entry); }), 75);
  EXPECT_TRUE(std::filesystem::is_directory(home / "FILEREQ.BBS"));

  EXPECT_EQ(error_of([&](console::Console& console) { append_request(console, home_of(home) + "GONE\\", entry); }),
            76);
  EXPECT_FALSE(std::filesystem::exists(home / "GONE"));
}

}  // namespace
}  // namespace bbs
