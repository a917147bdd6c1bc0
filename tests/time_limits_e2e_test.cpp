// The caller's time limits in the built programs on a terminal: vorlinde
// left alone in a field for VOR_IDLE_MINUTES (a fraction of a minute here),
// vorlesk waiting for Enter when a CHAIN.TXT's seconds left run out. Each
// says why in the run's language, places nothing, gives the terminal back
// and exits 0. A value of the setting that is no count stops the start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/form_fixture.h"
#include "tests/list_fixtures.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A CHAIN.TXT of a remote caller with ANSI and `seconds` left.
std::string chain_txt(const std::string& seconds) {
  std::vector<std::string> lines(31, "0");
  lines[1] = "dirkv";
  lines[2] = "Dirk Visser";
  lines[13] = "1";
  lines[15] = seconds;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(DoorTimeLimits, AFormLeftAloneEndsAfterTheIdleMinutesWithNothingPlaced) {
  FormHome home;
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "VOR_IDLE_MINUTES", "0.02");  // 1.2 seconds
  TerminalHarness terminal(run);
  ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13)) << terminal.screen_text();
  terminal.send("game.zip\r");
  ASSERT_TRUE(wait_for_field(terminal, " Description: ", 14)) << terminal.screen_text();

  ASSERT_TRUE(terminal.wait_for_text(" No key pressed for too long: the door closes")) << terminal.screen_text();
  EXPECT_EQ(row_start(terminal, 15), " No key pressed for too long: the door closes");
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_EQ(home.request_bytes(), std::nullopt);
  EXPECT_TRUE(same_terminal_settings(terminal.settings(), terminal.settings_at_start()));
  EXPECT_TRUE(terminal.cursor().visible);
}

TEST(DoorTimeLimits, TheListEndsWhenTheDropFilesTimeLeftIsUsedUp) {
  fixtures::BbsHome home;
  host::testing::write_file(home / "chain.txt", chain_txt("2"));
  ProgramRun run = fixtures::run_in(home, VORLESK_PATH, "1");
  set_variable(run.environment, "VOR_DROPFILE", home / "chain.txt");
  TerminalHarness terminal(run);
  ASSERT_TRUE(terminal.wait_for_text(" Druk op enter om verder te gaan")) << terminal.screen_text();

  ASSERT_TRUE(terminal.wait_for_text(" Je tijd op het BBS is op: de door sluit af")) << terminal.screen_text();
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  EXPECT_TRUE(same_terminal_settings(terminal.settings(), terminal.settings_at_start()));
}

TEST(DoorTimeLimits, AnIdleSettingThatIsNoCountStopsTheStart) {
  FormHome home;
  ProgramRun run = home.vorlinde(FormLanguage::English);
  set_variable(run.environment, "VOR_IDLE_MINUTES", "10min");
  TerminalHarness terminal(run);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(255));
  EXPECT_NE(terminal.output().find("VOR_IDLE_MINUTES=10min is not a value it takes (minutes, such as 10 or 0.5; 0 for "
                                   "none)"),
            std::string::npos)
      << terminal.output();
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

}  // namespace
}  // namespace e2e
