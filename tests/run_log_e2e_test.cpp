// The sysop's log (VOR_LOG), end to end: each program's line after a run on
// a terminal, the caller's name made safe for a terminal, the path and the
// system's error text behind a report, a hang-up; and a log that cannot be
// written (no log daemon, a FIFO, a missing directory) never stops a door.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/form_fixture.h"
#include "tests/list_fixtures.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

const std::string kTime = "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d";
constexpr const char* kPlaced = " Your file-request has been placed in the BBS";

ProgramRun logged(ProgramRun run, const std::string& log) {
  set_variable(run.environment, "VOR_LOG", log);
  return run;
}

ProgramRun with_drop_file(ProgramRun run, const std::string& path) {
  set_variable(run.environment, "VOR_DROPFILE", path);
  return run;
}

// The log's one line matches `pattern` (after the time), with nothing else in the file.
testing::AssertionResult logged_once(const std::string& log, const std::string& pattern) {
  std::string written = host::testing::read_file(log);
  if (std::regex_match(written, std::regex(kTime + " " + pattern + "\n"))) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the log holds: " << written;
}

TEST(SysopLog, VorlindeLogsThePlacedRequestAndTheCaller) {
  FormHome home;
  host::testing::write_file(home / "door32.sys", door32_sys("5", "Anna de Vries", "Ren\x82"));  // CP437 é
  const std::string log = home / "doors.log";
  TerminalHarness terminal(logged(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"), log));
  ASSERT_TRUE(wait_for_field(terminal, " File Name: ", 13) && terminal.send("game.zip\r") &&
              wait_for_field(terminal, " Description: ", 14) && terminal.send("fun\r") &&
              terminal.wait_for_text(kPlaced))
      << terminal.screen_text();
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  // Node 2 from the drop file's line 11; "René - game.zip -> fun": 22 bytes.
  EXPECT_TRUE(logged_once(log, "vorlinde node=2 caller=\"René\" outcome=placed file=\"game\\.zip\" line=22"));
}

TEST(SysopLog, ACallersControlBytesReachTheLogAsEscapes) {
  FormHome home;
  // A name no one could type: the run ends before the form.
  host::testing::write_file(home / "door32.sys", door32_sys("5", "", "Mallory\x1b]2;owned\x07\x9b"));
  const std::string log = home / "doors.log";
  PipeResult finished =
      run_with_pipes(logged(with_drop_file(home.vorlinde(FormLanguage::English), home / "door32.sys"), log), {});
  EXPECT_EQ(finished.status, exited_with(0)) << finished.output;
  EXPECT_TRUE(logged_once(log, "vorlinde node=2 caller=\"Mallory\\\\x1B\\]2;owned\\\\x07¢\" outcome=ended"));
}

TEST(SysopLog, AReportIsLoggedWithThePathAndTheSystemsErrorText) {
  FormHome home;
  std::filesystem::create_directory(home.request_file());  // refused to root as well
  const std::string log = home / "doors.log";
  PipeOptions options;
  options.input_bytes = "game.zip\rfun\rjohn\r";
  PipeResult finished = run_with_pipes(logged(home.vorlinde(FormLanguage::English), log), options);
  EXPECT_EQ(finished.status, exited_with(0)) << finished.output;
  EXPECT_TRUE(logged_once(log, "vorlinde node=- caller=- outcome=error report=\"Path/File access error in module "
                               "VORLINDE at address [0-9A-F]{4}:[0-9A-F]{4}\" failed=\"open " +
                                   home.request_file() + ": Is a directory\""));
}

TEST(SysopLog, VorleskLogsTheListAndAHangUp) {
  fixtures::BbsHome home;
  home.write_requests({"ann - a.zip -> first"});
  const std::string log = home / "doors.log";
  {
    TerminalHarness terminal(logged(fixtures::run_in(home, VORLESK_PATH), log));
    ASSERT_TRUE(terminal.wait_for_text(" Hit enter to continue")) << terminal.screen_text();
    terminal.send("\r");
    EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
  }
  EXPECT_TRUE(logged_once(log, "vorlesk node=- caller=- outcome=ended"));
  std::filesystem::remove(log);

  TerminalHarness terminal(logged(fixtures::run_in(home, VORLESK_PATH), log));
  ASSERT_TRUE(terminal.wait_for_text(" Hit enter to continue")) << terminal.screen_text();
  terminal.hang_up();
  EXPECT_TRUE(terminal.wait_for_exit().has_value());
  EXPECT_TRUE(logged_once(log, "vorlesk node=- caller=- outcome=hung-up"));
}

// A setting the door does not take stops it before it starts; the log says
// why, the value's control bytes escaped.
TEST(SysopLog, ARunThatCannotStartIsLoggedWithTheReason) {
  FormHome home;
  const std::string log = home / "doors.log";
  ProgramRun run = logged(home.vorlinde(FormLanguage::English), log);
  set_variable(run.environment, "VOR_TELNET", "yes\x1b");
  PipeResult finished = run_with_pipes(run, {});
  EXPECT_EQ(finished.status, exited_with(255)) << finished.error_output;
  EXPECT_TRUE(logged_once(log, "vorlinde node=- caller=- outcome=not-started reason=\"VOR_TELNET=yes\\\\x1B is not "
                               "a value it takes \\(auto, 1 or 0\\)\""));
}

// No log daemon listens here (where one does, the message goes to it), a
// FIFO no one reads, a FIFO someone reads, a directory that is not there:
// the request is placed all the same and nothing else is said.
TEST(SysopLog, ALogThatCannotBeWrittenNeverStopsADoor) {
  FormHome home;
  ASSERT_EQ(mkfifo((home / "fifo").c_str(), 0600), 0);
  for (const std::string& log : {std::string("syslog"), home / "fifo", home / "missing/doors.log"}) {
    SCOPED_TRACE(log);
    std::filesystem::remove(home.request_file());
    PipeOptions options;
    options.input_bytes = "game.zip\rfun\rjohn\r";
    PipeResult finished = run_with_pipes(logged(home.vorlinde(FormLanguage::English), log), options);
    EXPECT_EQ(finished.status, exited_with(0)) << finished.output;
    EXPECT_NE(finished.output.find(kPlaced), std::string::npos) << finished.output;
    EXPECT_EQ(finished.error_output, "");
    EXPECT_EQ(home.request_bytes(), "john - game.zip -> fun\r\n");
  }
}

}  // namespace
}  // namespace e2e
