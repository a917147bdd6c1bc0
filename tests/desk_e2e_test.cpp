// vordesk from the sysop's shell: list and its JSON for the request files a
// BBS may hold, count and check, the errors and exit statuses, and the
// doors working on as before on a file that done rewrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/desk_support.h"

namespace e2e::desk {
namespace {

const std::vector<std::string> kUtf8 = {"LC_ALL=C.UTF-8"};

struct ListCase {
  const char* what;
  std::string file;
  std::string text;  // list on a UTF-8 terminal
  std::string json;  // list --json
};

const ListCase kListCases[] = {
    {"empty", "", "", ""},
    {"one line", "Jan - FOO.ZIP -> A foo\r\n", "1\tJan\tFOO.ZIP\tA foo\n",
     "{\"number\":1,\"line\":\"Jan - FOO.ZIP -> A foo\",\"mailbox\":\"Jan\",\"file\":\"FOO.ZIP\",\"description\":"
     "\"A foo\",\"stored_hex\":\"4a616e202d20464f4f2e5a4950202d3e204120666f6f\"}\n"},
    {"a line without the separators", "just a note\r\n", "1\tjust a note\n",
     "{\"number\":1,\"line\":\"just a note\",\"mailbox\":null,\"file\":null,\"description\":null,"
     "\"stored_hex\":\"6a7573742061206e6f7465\"}\n"},
    {"CP437 text", "Ren\x82 - CAF\x82.ZIP -> \x9b\x01\r\n", "1\tRen\xc3\xa9\tCAF\xc3\xa9.ZIP\t\xc2\xa2\xe2\x98\xba\n",
     "{\"number\":1,\"line\":\"Ren\xc3\xa9 - CAF\xc3\xa9.ZIP -> \xc2\xa2\xe2\x98\xba\",\"mailbox\":\"Ren\xc3\xa9\","
     "\"file\":\"CAF\xc3\xa9.ZIP\",\"description\":\"\xc2\xa2\xe2\x98\xba\",\"stored_hex\":"
     "\"52656e82202d20434146822e5a4950202d3e209b01\"}\n"},
    {"a trailing Ctrl-Z", "A - B -> \r\n\x1a", "1\tA\tB\t\n",
     "{\"number\":1,\"line\":\"A - B -> \",\"mailbox\":\"A\",\"file\":\"B\",\"description\":\"\",\"stored_hex\":"
     "\"41202d2042202d3e20\"}\n"},
    {"a last line without CR LF", "A - B -> c\r\nhalf", "1\tA\tB\tc\n2\thalf\n",
     "{\"number\":1,\"line\":\"A - B -> c\",\"mailbox\":\"A\",\"file\":\"B\",\"description\":\"c\",\"stored_hex\":"
     "\"41202d2042202d3e2063\"}\n{\"number\":2,\"line\":\"half\",\"mailbox\":null,\"file\":null,\"description\":null,"
     "\"stored_hex\":\"68616c66\"}\n"},
    {"an escape sequence is shown, not sent", "X - \x1b[2J -> y\r\n", "1\tX\t\xe2\x86\x90[2J\ty\n",
     "{\"number\":1,\"line\":\"X - \xe2\x86\x90[2J -> y\",\"mailbox\":\"X\",\"file\":\"\xe2\x86\x90[2J\","
     "\"description\":\"y\",\"stored_hex\":\"58202d201b5b324a202d3e2079\"}\n"},
};

TEST(DeskList, RequestFilesToTextAndJson) {
  for (const ListCase& row : kListCases) {
    BbsHome home;
    home.write_request_bytes(row.file);
    DeskResult text = run_desk(home, {"list"}, kUtf8);
    EXPECT_EQ(text.status, exited_with(0)) << row.what << ": " << text.err;
    EXPECT_EQ(text.out, row.text) << row.what;
    DeskResult json = run_desk(home, {"list", "--json"}, kUtf8);
    EXPECT_EQ(json.out, row.json) << row.what;
    DeskResult count = run_desk(home, {"count"});
    EXPECT_EQ(count.out, std::to_string(std::count(row.text.begin(), row.text.end(), '\n')) + "\n") << row.what;
  }
}

TEST(DeskList, PlainAsciiTerminalGetsNoOtherBytes) {
  BbsHome home;
  home.write_request_bytes("Ren\x82 - \x01 -> \x1b\r\n");
  DeskResult result = run_desk(home, {"list"}, {"LC_ALL=C"});
  EXPECT_EQ(result.out, "1\tRen?\t?\t?\n");
}

TEST(DeskCheck, WholeOrTheProblemsWithTheirPlaces) {
  BbsHome home;
  home.write_request_bytes("A - B -> c\r\n\x1a");
  DeskResult whole = run_desk(home, {"check"});
  EXPECT_EQ(whole.status, exited_with(0));
  EXPECT_EQ(whole.out, home.request_file() + ": whole, 1 requests\n");

  home.write_request_bytes("A - B\n -> c\r\nhalf");
  DeskResult broken = run_desk(home, {"check"});
  EXPECT_EQ(broken.status, exited_with(1));
  EXPECT_EQ(broken.out, home.request_file() + ": line 1, column 6 (byte 6): byte 0x0A, which no field of the form can hold\n" +
                            home.request_file() + ": line 2, column 5 (byte 18): the line has no CR LF at its end: "
                                                  "the next request would be appended to it\n");
}

TEST(DeskErrors, ClearSentencesAndTheirExitStatuses) {
  BbsHome home;
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> variables;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"check before the first request", {"check"}, {}, 3,
       "vordesk: there is no request file " + home.request_file() +
           ": no caller has placed a request yet, or the home directory is not the BBS's; nothing was changed\n"},
      {"a missing home", {"--home", home / "gone", "list"}, {}, 3,
       "vordesk: the home directory " + home / "gone" + " does not exist (or is no directory vordesk may enter)\n"},
      {"RA empty", {"count"}, {"RA="}, 3, "vordesk: RA is not set, so there is no BBS home directory; set RA as for "
                                          "the doors or give --home DIR\n"},
      {"a home no DOS name can hold", {"--home", "/tmp/a;b", "list"}, {}, 3,
       "vordesk: the doors cannot use '/tmp/a;b\\' as the home directory: DOS names cannot hold it (no control "
       "character, none of \"+,:;<=>[]|, at most one dot in a component and none in front, at most 129 characters "
       "with the drive and FILEREQ.BBS)\n"},
      {"no command", {}, {}, 2, "vordesk: no command given (vordesk --help shows the usage)\n"},
      {"unknown command", {"erase"}, {}, 2, "vordesk: unknown command 'erase' (vordesk --help shows the usage)\n"},
      {"not a number", {"done", "x1"}, {}, 2,
       "vordesk: 'x1' is not a request number (counted from 1, as list numbers them) (vordesk --help shows the "
       "usage)\n"},
      {"done without numbers", {"done"}, {}, 2,
       "vordesk: done needs the numbers of the requests (vordesk --help shows the usage)\n"},
  };
  for (const Case& row : cases) {
    DeskResult result = run_desk(home, row.arguments, row.variables);
    EXPECT_EQ(result.status, exited_with(row.status)) << row.what;
    EXPECT_EQ(result.err, row.message) << row.what;
    EXPECT_EQ(result.out, "") << row.what;
  }

  home.write_request_bytes("A - B -> c\r\n");
  DeskResult past_end = run_desk(home, {"done", "2"});
  EXPECT_EQ(past_end.status, exited_with(2));
  EXPECT_EQ(past_end.err, "vordesk: there is no request 2: the list holds 1; nothing was taken off the list\n");
  EXPECT_EQ(*home.request_bytes(), "A - B -> c\r\n");

  // A Ctrl-Z before the end hides lines from the doors: done leaves such a file alone.
  home.write_request_bytes("A - B -> c\r\n\x1aX - Y -> z\r\n");
  DeskResult hidden = run_desk(home, {"done", "1"});
  EXPECT_EQ(hidden.status, exited_with(4));
  EXPECT_EQ(*home.request_bytes(), "A - B -> c\r\n\x1aX - Y -> z\r\n");
}

// A BBS where no caller has placed a request yet has an empty list.
TEST(DeskList, NoRequestFileYetIsAnEmptyList) {
  BbsHome home;
  for (std::vector<std::string> arguments : {std::vector<std::string>{"list"}, {"list", "--json"}, {"count"}}) {
    DeskResult result = run_desk(home, arguments);
    EXPECT_EQ(result.status, exited_with(0)) << arguments.back() << ": " << result.err;
    EXPECT_EQ(result.out, arguments[0] == "count" ? "0\n" : "") << arguments.back();
    EXPECT_EQ(result.err, "") << arguments.back();
  }
  EXPECT_FALSE(home.request_bytes()) << "list and count create nothing";
}

// The tools print one version, the project's.
TEST(DeskVersion, AsVorscreenHasIt) {
  BbsHome home;
  DeskResult desk = run_desk(home, {"--version"});
  EXPECT_EQ(desk.status, exited_with(0));
  ProgramRun screen_run = home.run(VORSCREEN_PATH, {"--version"});
  std::string screen = run_with_pipes(screen_run).output;
  ASSERT_TRUE(screen.starts_with("vorscreen ")) << screen;
  EXPECT_EQ(desk.out, "vordesk " + screen.substr(10));
}

// --home DIR takes the home as RA would: the request file found ignoring case.
TEST(DeskHome, HomeGivenOrFromRaFindsTheFileInAnySpelling) {
  BbsHome home;
  host::testing::write_file(home / "FileReq.bbs", "A - B -> c\r\n");
  DeskResult from_ra = run_desk(home, {"count"});
  EXPECT_EQ(from_ra.out, "1\n") << from_ra.err;
  DeskResult given = run_desk(home, {"--home", home.path(), "count"}, {"RA=/nowhere"});
  EXPECT_EQ(given.out, "1\n") << given.err;
}

// After done the doors list and append as before, and vordesk sees what
// they appended.
TEST(DeskDone, TheDoorsWorkOnAFileThatDoneRewrote) {
  BbsHome home;
  ASSERT_TRUE(place_request(home, "ONE.ZIP", "first", "Jan"));
  ASSERT_TRUE(place_request(home, "TWO.ZIP", "second", "Piet"));
  ASSERT_TRUE(place_request(home, "THREE.ZIP", "third", "Kees"));
  DeskResult done = run_desk(home, {"done", "2", "--note", "uploaded to /files"}, kUtf8);
  EXPECT_EQ(done.status, exited_with(0)) << done.err;
  EXPECT_EQ(done.out, "done 2\tPiet\tTWO.ZIP\tsecond\n1 request taken off, 2 left\n");
  EXPECT_EQ(*home.request_bytes(), "Jan - ONE.ZIP -> first\r\nKees - THREE.ZIP -> third\r\n");

  vordesk::DoneLog log = done_log(home);
  ASSERT_EQ(log.batches.size(), 1u);
  EXPECT_TRUE(log.batches[0].ended);
  EXPECT_EQ(log.batches[0].note, "uploaded to /files");
  ASSERT_EQ(log.batches[0].requests.size(), 1u);
  EXPECT_EQ(log.batches[0].requests[0].number, 2u);
  EXPECT_EQ(log.batches[0].requests[0].stored, "Piet - TWO.ZIP -> second");
  EXPECT_FALSE(std::filesystem::exists(home / "FILEREQ.JNL"));

  PipeOptions enter;
  enter.input_bytes = "\r";
  std::string listed = run_with_pipes(home.run(VORLESK_PATH), enter).output;
  EXPECT_EQ(listed, " Jan - ONE.ZIP -> first\r\n Kees - THREE.ZIP -> third\r\n\r\n Hit enter to continue\r\n");
  ASSERT_TRUE(place_request(home, "FOUR.ZIP", "fourth", "Jan"));
  EXPECT_EQ(run_desk(home, {"list"}, kUtf8).out,
            "1\tJan\tONE.ZIP\tfirst\n2\tKees\tTHREE.ZIP\tthird\n3\tJan\tFOUR.ZIP\tfourth\n");
}

}  // namespace
}  // namespace e2e::desk
