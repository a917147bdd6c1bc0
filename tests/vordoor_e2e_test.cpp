// vordoor, the door wrapper, end to end: from one command line of words it
// starts the built door in its own place with the settings the words give,
// finds the BBS's drop file whatever case its name was written in, and
// refuses a wrong command line with one line on standard error and no door.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/form_fixture.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

constexpr int kColumns = TerminalHarness::kColumns;

// The wrapper with `words` as its command line, in `home`'s environment but
// for RA, which a word has to give.
ProgramRun vordoor(const BbsHome& home, std::vector<std::string> words) {
  ProgramRun run = home.run(VORDOOR_PATH, std::move(words));
  unset_variable(run.environment, "RA");
  return run;
}

std::string process_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(Vordoor, StartsTheFormInItsOwnPlaceWithTheSettingsOfItsWords) {
  FormHome home;
  std::filesystem::create_directory(home / "node1");
  host::testing::write_file(home / "node1/DOOR32.SYS", door32_sys("-1", "Anna de Vries", "annadv"));
  // Code page 437 asked for in a UTF-8 locale: the words reach the door.
  TerminalOptions cp437;
  cp437.encoding = ScreenEncoding::Cp437;
  TerminalHarness terminal(vordoor(home, {"RA=" + home.path(), "VOR_CHARSET=cp437", "vorlinde", "2",
                                          "--dropfile", home / "node1/door32.sys"}),
                           cp437);
  ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13)) << terminal.screen_text();
  EXPECT_EQ(process_name(terminal.pid()), "vorlinde");  // the same process: signals reach the door
  std::string frame;
  for (int column = 1; column <= kColumns; ++column) frame += char(form_image_cell(FormLanguage::English, 1, column).character);
  EXPECT_EQ(terminal.row_cp437(1), frame);
  ASSERT_TRUE(terminal.send("game.zip\r") && wait_for_field(terminal, " Description: ", 14));
  ASSERT_TRUE(terminal.send("fun\r") && terminal.wait_for_text(" Your file-request has been placed in the BBS"))
      << terminal.screen_text();
  EXPECT_EQ(row_start(terminal, 15), " Mailbox-name: annadv");
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "annadv - game.zip -> fun\r\n");
}

TEST(Vordoor, TheBbssSignalEndsTheDoorItself) {
  FormHome home;
  TerminalHarness terminal(vordoor(home, {"vorlinde", "RA=" + home.path(), "2"}));
  ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13)) << terminal.screen_text();
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(128 + SIGTERM));
}

// The drop file as the BBS names it and as it lies on disk; the name the
// form then shows (none: the door could not read it).
TEST(Vordoor, FindsTheDropFileInAnyCase) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // written into node1/, each naming its caller after itself
    std::string given;               // --dropfile, inside the home
    std::string shown;               // after " Mailbox-name: ", or the message
  };
  const Case cases[] = {
      {"written in capitals, named in small letters", {"DOOR32.SYS"}, "node1/door32.sys", "DOOR32.SYS"},
      {"written in mixed case", {"Door.Sys"}, "node1/DOOR.SYS", "Door.Sys"},
      {"the exact name among others", {"door.sys", "DOOR.SYS"}, "node1/door.sys", "door.sys"},
      {"the directory, DOOR32.SYS first", {"door.sys", "Door32.Sys"}, "node1", "Door32.Sys"},
      {"the directory with DOOR.SYS only", {"door.sys"}, "node1/", "door.sys"},
      {"not there at all", {"dorinfo1.def"}, "node1/door.sys", "The drop file of VOR_DROPFILE can't be read!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormHome home;
    std::filesystem::create_directory(home / "node1");
    for (const std::string& file : c.files) {
      host::testing::write_file(home / ("node1/" + file), door32_sys("-1", "", file));
    }
    PipeOptions options;
    options.input_bytes = "game.zip\rfun\r";
    PipeResult result =
        run_with_pipes(vordoor(home, {"RA=" + home.path(), "vorlinde", "2", "--dropfile=" + home / c.given}), options);
    EXPECT_EQ(result.status, exited_with(0)) << result.error_output;
    EXPECT_NE(result.output.find(c.shown), std::string::npos) << result.output;
    EXPECT_EQ(result.error_output, "");
  }
}

TEST(Vordoor, AWrongCommandLineIsRefusedWithoutStartingTheDoor) {
  struct Case {
    std::vector<std::string> words;
    std::string message;  // the first line on standard error
  };
  const Case cases[] = {
      {{}, "vordoor: which door: vorlinde or vorlesk, and the language number"},
      {{"vorlinde"}, "vordoor: the language number is missing after vorlinde (1 Dutch, 2 English)"},
      {{"sh", "2"}, "vordoor: sh is not a door it starts (vorlinde or vorlesk)"},
      {{"vorlinde", "2", "3"}, "vordoor: one word too many: 3 (the door takes the language number only)"},
      {{"--drop", "x", "vorlinde", "2"}, "vordoor: --drop is not an option it takes (--dropfile, --help, --version)"},
      {{"vorlinde", "2", "--dropfile"}, "vordoor: --dropfile needs the drop file's path after it"},
      {{"--dropfile=", "vorlinde", "2"},
       "vordoor: the drop file's path is empty (did the BBS leave its macro unexpanded?)"},
      {{"LD_PRELOAD=/tmp/x.so", "vorlinde", "2"},
       "vordoor: LD_PRELOAD is not a setting it passes (RA, TERM, LANG, LC_ALL, LC_CTYPE or VOR_...)"},
      {{"VOR_charset=cp437", "vorlinde", "2"},
       "vordoor: VOR_charset is not a setting it passes: a VOR_ name holds capitals, digits and _ only"},
  };
  for (const Case& c : cases) {
    FormHome home;
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "RA=" + home.path());
    PipeOptions options;
    options.input_bytes = "game.zip\rfun\rSysop\r";
    PipeResult result = run_with_pipes(vordoor(home, words), options);
    SCOPED_TRACE(result.error_output);
    EXPECT_EQ(result.status, exited_with(2));
    EXPECT_EQ(result.error_output.substr(0, result.error_output.find('\n')), c.message);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(home.request_bytes(), std::nullopt);
  }
  // Which of two old names the BBS wrote cannot be told.
  FormHome home;
  std::filesystem::create_directory(home / "node1");
  host::testing::write_file(home / "node1/DOOR.SYS", door32_sys("-1", "", "old"));
  host::testing::write_file(home / "node1/Door.sys", door32_sys("-1", "", "new"));
  PipeResult result = run_with_pipes(vordoor(home, {"RA=" + home.path(), "vorlinde", "2", "-d", home / "node1/door.sys"}));
  EXPECT_EQ(result.status, exited_with(2));
  EXPECT_EQ(result.error_output,
            "vordoor: " + home / "node1" + " holds 2 files named door.sys in different cases; remove the old ones\n");
}

}  // namespace
}  // namespace e2e
