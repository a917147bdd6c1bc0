// The sysop's settings and the caller's encoding end to end in a terminal:
// VOR_KEY127 and VOR_CHARSET over what TERM and the locale choose, typed
// text in the encoding the door does not send, and keys typed before the
// program has set the terminal up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/form_fixture.h"
#include "tests/list_fixtures.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

struct SettingsCase {
  const char* what;
  std::vector<std::string> environment;  // over a UTF-8 xterm's
  ScreenEncoding screen;                 // what the door is to send
  std::string keys;                      // typed into the file name field
  std::string stored;                    // the file name in the request line
};

const SettingsCase kCases[] = {
    {"PuTTY's Backspace (127) with TERM=ansi and VOR_KEY127=backspace",
     {"TERM=ansi", "VOR_KEY127=backspace"}, ScreenEncoding::Cp437, "README.TXX\x7fT", "README.TXT"},
    {"127 as Del in a UTF-8 xterm with VOR_KEY127=delete",
     {"VOR_KEY127=delete"}, ScreenEncoding::Utf8, "README.TXT\x1b[H\x7f", "EADME.TXT"},
    {"a CP437 caller's e acute into a door in a UTF-8 locale", {}, ScreenEncoding::Utf8, "CAF\x82.ZIP", "CAF\x82.ZIP"},
    {"a UTF-8 caller's e acute into a CP437 door (TERM=pc3)",
     {"TERM=pc3"}, ScreenEncoding::Cp437, "CAF\xc3\xa9.ZIP", "CAF\x82.ZIP"},
    {"VOR_CHARSET=utf-8 with TERM=ansi", {"TERM=ansi", "VOR_CHARSET=utf-8"}, ScreenEncoding::Utf8, "CAF\xc3\xa9", "CAF\x82"},
    {"VOR_CHARSET=cp437 in a UTF-8 locale", {"VOR_CHARSET=cp437"}, ScreenEncoding::Cp437, "CAF\x82", "CAF\x82"},
};

TEST(HostSettingsEndToEnd, KeysAndCodePageFollowTheSettings) {
  for (const SettingsCase& c : kCases) {
    SCOPED_TRACE(c.what);
    FormHome home;
    ProgramRun run = home.vorlinde(FormLanguage::English);
    for (const std::string& entry : c.environment) {
      std::size_t equals = entry.find('=');
      set_variable(run.environment, entry.substr(0, equals), entry.substr(equals + 1));
    }
    TerminalOptions options;
    options.encoding = c.screen;
    TerminalHarness terminal(run, options);
    ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13)) << terminal.screen_text();
    ASSERT_TRUE(terminal.send(c.keys + "\r"));
    ASSERT_TRUE(terminal.wait_for_text(" Description: ")) << terminal.screen_text();
    // Shown in the code page the door sends: read back as CP437 bytes from
    // a terminal taking that encoding.
    EXPECT_TRUE(terminal.row_cp437(13).starts_with(" File Name: " + c.stored + " ")) << terminal.screen_text();
    ASSERT_TRUE(terminal.send("fun\r"));
    ASSERT_TRUE(terminal.wait_for_text(" Mailbox-name: "));
    ASSERT_TRUE(terminal.send("john\r"));
    EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
    EXPECT_EQ(home.request_bytes(), "john - " + c.stored + " -> fun\r\n");
  }
}

TEST(HostSettingsEndToEnd, AValueASettingDoesNotTakeStopsTheRunBeforeItStarts) {
  FormHome home;
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "VOR_CONNECTION", "socket");
  TerminalHarness terminal(run);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(255));
  EXPECT_NE(terminal.output().find("VOR_CONNECTION=socket is not a value it takes (auto, terminal, plain or tcp:HOST:PORT)"),
            std::string::npos)
      << terminal.output();
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

// An Enter typed while the program was still starting (the terminal still
// cooked, turning it into LF) answers the list's wait for Enter.
TEST(HostSettingsEndToEnd, EnterTypedBeforeTheProgramStartedIsKept) {
  fixtures::BbsHome home;
  TerminalOptions options;
  options.typed_ahead = "\r";
  TerminalHarness terminal(fixtures::run_in(home, VORLESK_PATH), options);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0)) << terminal.screen_text();
}

}  // namespace
}  // namespace e2e
