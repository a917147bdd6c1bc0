// The end of the request list, in-process: what the terminal cannot show
// once the program has given it back, the colour the run ends in.
#include "listing/request_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bbs/test_support.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"
#include "tests/support/screen_image_file.h"

namespace listing {
namespace {

using host::testing::TestDirectory;

// A header image of blanks in colour 7.
std::string blank_header_image() { return e2e::whole_screen_image(e2e::ImageCell{' ', 0x07}); }

struct EndingCase {
  const char* comment;
  bool enter_typed;          // else the redirected input runs out in the wait
  std::uint8_t attribute;    // the current attribute at the end
};

TEST(ListRequests, EnterSetsColourSevenBackAndInputRunningOutLeavesFifteen) {
  const EndingCase cases[] = {
      {"Enter ends the final wait: set_color 7, then the end", true, 7},
      {"input runs out in the final wait: the run ends inside it", false, 15},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.comment);
    TestDirectory home;
    std::filesystem::create_directory(home / "screens");
    host::testing::write_file(home / "screens/FileHead.bsv", blank_header_image());
    host::testing::write_file(home / "FILEREQ.BBS", "Caller - A.ZIP -> one\r\n");
    bbs::StartupState state;
    state.home = home.path() + "\\";
    state.screen_directory = home.path() + "\\SCREENS\\";

    host::FakeHost fake(false, true);
    if (c.enter_typed) fake.type_text("\r");
    fake.end_input();
    console::testing::RunResult result =
        console::testing::run_logic(fake, [&](console::Console& console) { list_requests(console, state); });

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal);
    EXPECT_EQ(result.screen.attribute, c.attribute);
    EXPECT_EQ(console::testing::row_text(result.screen, 10).substr(0, 22), " Caller - A.ZIP -> one");
  }
}

TEST(ListRequests, ALineThatTheLeadingBlankMakesTooLongIsIllegalFunctionCall) {
  // A text holds at most 32,767 bytes: a request line of that length can be
  // read, but not joined to the blank printed in front of it.
  const std::pair<std::size_t, int> cases[] = {{32766, 0}, {32767, 5}};
  for (auto [length, error] : cases) {
    SCOPED_TRACE(length);
    TestDirectory home;
    std::filesystem::create_directory(home / "screens");
    host::testing::write_file(home / "screens/FileHead.bsv", blank_header_image());
    host::testing::write_file(home / "FILEREQ.BBS", std::string(length, 'x') + "\r\n");
    bbs::StartupState state;
    state.home = home.path() + "\\";
    state.screen_directory = home.path() + "\\SCREENS\\";

    host::FakeHost fake(false, true);
    for (int i = 0; i < 40; ++i) fake.type_text("\r");
    fake.end_input();
    console::testing::RunResult result =
        console::testing::run_logic(fake, [&](console::Console& console) { list_requests(console, state); });
    EXPECT_EQ(result.ending.error_number, error);
  }
}

// vorlesk reads the drop file for the connection and the caller's terminal;
// the name is not its business, so a name the form would refuse does not
// stop the list. A file that does not parse stops it before the request
// file is looked at (and created).
TEST(RunVorlesk, ReadsTheDropFileButNotTheName) {
  struct Case {
    const char* what;
    std::string drop_file;
    int row;
    std::string message;
    bool request_file_made;
  };
  const std::string door32_head = "2\r\n7\r\n38400\r\nTest BBS\r\n1\r\nThe Sysop\r\n";
  const Case cases[] = {
      {"a name no one could type", door32_head + "\x1b[2J\r\n99\r\n60\r\n1\r\n1\r\n", 10, " There are no file-requests!",
       true},
      {"a bad emulation number", door32_head + "sysop\r\n99\r\n60\r\nANSI\r\n1\r\n",
       1, "There has been an error found in the drop file!!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDirectory home;
    std::filesystem::create_directory(home / "screens");
    host::testing::write_file(home / "screens/FileHead.bsv", blank_header_image());
    host::testing::write_file(home / "GaLmOr.cfg", ";VORLINDE\r\n" + (home / "screens") + "\r\n");
    host::testing::write_file(home / "door32.sys", c.drop_file);

    host::FakeHost fake;
    fake.type_text("\r");
    console::testing::RunResult result = bbs::testing::run_door(
        fake, run_vorlesk, {"2"}, {"RA=" + home.path(), "VOR_DROPFILE=" + home / "door32.sys"});

    EXPECT_EQ(result.ending.kind, console::ProgramEnding::Kind::Normal);
    EXPECT_TRUE(fake.row_text(c.row).starts_with(c.message)) << fake.row_text(c.row);
    EXPECT_EQ(std::filesystem::exists(home / "FileReq.bbs"), c.request_file_made);
  }
}

}  // namespace
}  // namespace listing
