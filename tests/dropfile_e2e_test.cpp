// vorlinde with a BBS's drop file (VOR_DROPFILE), end to end: the caller's
// name stands after the mailbox prompt without being typed and goes into the
// request line; a drop file that will not do ends the run with its message
// and places nothing, and a name with escape sequences never reaches the
// terminal.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/form_fixture.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

// A telnet caller on socket 5, which the terminal runs here do not have: the
// form is on the terminal as the drop file's handle is no open socket.
std::string door32_sys(const std::string& real_name, const std::string& alias) {
  return e2e::door32_sys("5", real_name, alias);
}

ProgramRun with_drop_file(ProgramRun run, const std::string& path) {
  set_variable(run.environment, "VOR_DROPFILE", path);
  return run;
}

// Types "game.zip" and "fun" into the form of a drop file that names the
// caller; true once the request is placed.
bool place_game_zip(TerminalHarness& terminal) {
  return wait_for_field(terminal, " File Name: ", 13) && terminal.send("game.zip\r") &&
         wait_for_field(terminal, " Description: ", 14) && terminal.send("fun\r") &&
         terminal.wait_for_text(" Your file-request has been placed in the BBS");
}

TEST(DropFileForm, TheCallersNameStandsAfterThePromptAndGoesIntoTheRequest) {
  FormHome home;
  host::testing::write_file(home / "door32.sys", door32_sys("Anna de Vries", "Ren\x82"));  // CP437 é
  TerminalHarness terminal(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"));
  // No third field waits: the result follows the description at once.
  ASSERT_TRUE(place_game_zip(terminal)) << terminal.screen_text();

  EXPECT_EQ(trim_right(terminal.row_utf8(15).substr(0, 40)), " Mailbox-name: René");
  for (int column = 16; column <= 19; ++column) {
    ScreenCell cell = terminal.cell(15, column);
    EXPECT_EQ(cell.foreground, 7) << column;  // in the field's colour, as typed text is
    EXPECT_EQ(cell.background, 0) << column;
  }
  EXPECT_EQ(row_start(terminal, 17), " Your file-request has been placed in the BBS");
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), "Ren\x82 - game.zip -> fun\r\n");
}

// A socket handle that is no open socket: standard output, a terminal here
// (one BBS writes 1 for every door it runs on a terminal), a number nothing
// is open on, or none. The caller is on standard input and output.
TEST(DropFileForm, AHandleThatIsNoOpenSocketLeavesTheCallerOnTheTerminal) {
  for (const char* handle : {"1", "9", "-1"}) {
    SCOPED_TRACE(handle);
    FormHome home;
    host::testing::write_file(home / "door32.sys", e2e::door32_sys(handle, "Anna de Vries", ""));
    TerminalHarness terminal(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"));
    ASSERT_TRUE(place_game_zip(terminal)) << terminal.screen_text();
    EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
    EXPECT_EQ(home.request_bytes(), "Anna de Vries - game.zip -> fun\r\n");
  }
}

// A socket that no caller is on: one that listens for connections, and a
// datagram one. Taken for the caller's stream, either left the door deaf in
// poll(); the caller is on the terminal.
TEST(DropFileForm, ASocketNoCallerIsOnLeavesTheCallerOnTheTerminal) {
  struct Case {
    const char* what;
    int type;
    bool listening;
  };
  for (const Case& c : {Case{"listening", SOCK_STREAM, true}, Case{"datagram", SOCK_DGRAM, false}}) {
    SCOPED_TRACE(c.what);
    int handed = socket(AF_INET, c.type | SOCK_CLOEXEC, 0);
    ASSERT_GE(handed, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(handed, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    if (c.listening) {
      ASSERT_EQ(listen(handed, 1), 0);
    }
    FormHome home;
    host::testing::write_file(home / "door32.sys", e2e::door32_sys(std::to_string(kHandedSocket), "Anna de Vries", ""));
    TerminalOptions options;
    options.left_open_at_handle = handed;
    TerminalHarness terminal(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"), options);
    close(handed);
    ASSERT_TRUE(place_game_zip(terminal)) << terminal.screen_text();
    EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
    EXPECT_EQ(home.request_bytes(), "Anna de Vries - game.zip -> fun\r\n");
  }
}

// Emulation 0 in DOOR32.SYS: the caller's terminal knows no escape
// sequences, so the form comes as text lines on an xterm-named terminal too.
TEST(DropFileForm, ACallerWithoutAnsiGetsTextLinesOnly) {
  FormHome home;
  std::string drop_file = door32_sys("Anna de Vries", "annadv");
  drop_file.replace(drop_file.find("\r\n1\r\n2\r\n"), 9, "\r\n0\r\n2\r\n");
  host::testing::write_file(home / "door32.sys", drop_file);
  ProgramRun run = with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys");
  set_variable(run.environment, "TERM", "xterm-256color");
  TerminalHarness terminal(run);
  ASSERT_TRUE(terminal.wait_for_output(" File Name: ")) << terminal.output();
  ASSERT_TRUE(terminal.send("game.zip\r"));
  ASSERT_TRUE(terminal.wait_for_output(" Description: ")) << terminal.output();
  ASSERT_TRUE(terminal.send("fun\r"));
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(terminal.output(),
            " File Name: game.zip\r\n"
            " Description: fun\r\n"
            " Mailbox-name: annadv\r\n"
            "\r\n"
            " Your file-request has been placed in the BBS\r\n");
  EXPECT_EQ(home.request_bytes(), "annadv - game.zip -> fun\r\n");
}

TEST(DropFileForm, ADropFileThatWillNotDoPlacesNothing) {
  struct Case {
    const char* what;
    std::string drop_file;
    FormLanguage language;
    std::string message;
  };
  const Case cases[] = {
      {"a short file", "2\r\n5\r\n", FormLanguage::English, "There has been an error found in the drop file!!"},
      {"a name that would clear the screen and set the title", door32_sys("Anna", "\x1b[2J\x1b]0;owned\x07"),
       FormLanguage::Dutch, "Er is een error gevonden in het dropbestand!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormHome home;
    host::testing::write_file(home / "door32.sys", c.drop_file);
    TerminalHarness terminal(with_drop_file(home.vorlinde(c.language), home / "door32.sys"));
    ASSERT_EQ(terminal.wait_for_exit(), exited_with(0)) << terminal.screen_text();
    EXPECT_EQ(trim_right(terminal.row_utf8(1)), c.message);
    EXPECT_EQ(terminal.screen_text().find("Name"), std::string::npos) << terminal.screen_text();
    EXPECT_EQ(terminal.output().find("owned"), std::string::npos);
    EXPECT_EQ(home.request_bytes(), std::nullopt);
  }
  FormHome home;
  TerminalHarness terminal(with_drop_file(home.vorlinde(FormLanguage::English), home / "no-such-file"));
  ASSERT_EQ(terminal.wait_for_exit(), exited_with(0)) << terminal.screen_text();
  EXPECT_EQ(trim_right(terminal.row_utf8(1)), "The drop file of VOR_DROPFILE can't be read!!");
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

// Through pipes the given name is written after its prompt as a typed
// answer would be echoed.
TEST(DropFileForm, ThroughPipesTheNameIsWrittenAfterItsPrompt) {
  FormHome home;
  host::testing::write_file(home / "door32.sys", door32_sys("Anna de Vries", ""));
  PipeOptions options;
  options.input_bytes = "game.zip\rfun\r";
  PipeResult result = run_with_pipes(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"), options);
  EXPECT_EQ(result.status, exited_with(0));
  EXPECT_EQ(result.output,
            " File Name: game.zip\r\n Description: fun\r\n Mailbox-name: Anna de Vries\r\n"
            "\r\n Your file-request has been placed in the BBS\r\n");
  EXPECT_EQ(home.request_bytes(), "Anna de Vries - game.zip -> fun\r\n");
}

}  // namespace
}  // namespace e2e
