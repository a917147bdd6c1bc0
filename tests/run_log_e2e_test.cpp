// The sysop's log (VOR_LOG), end to end: each program's line after a run on
// a terminal, the caller's name made safe for a terminal, the path and the
// system's error text behind a report, a hang-up, a run that cannot start;
// the system log as a log daemon's socket receives it; and a log that cannot
// be written (no log daemon, a FIFO, a missing directory) never stops a door.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "host/file_system.h"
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

// `run` in a mount namespace of its own (a user namespace makes that
// possible without privileges) whose /dev is empty but for /dev/log, which
// is the datagram socket at `socket_path`: what syslog(3) sends a log daemon
// reaches the test. None where unprivileged namespaces are not allowed.
std::optional<ProgramRun> with_log_socket_at(const ProgramRun& run, const std::string& socket_path) {
  const char* unshare = "/usr/bin/unshare";
  if (access(unshare, X_OK) != 0 || std::system("/usr/bin/unshare -rm /bin/true 2>/dev/null") != 0) return std::nullopt;
  ProgramRun inside = run;
  inside.program = unshare;
  inside.arguments = {"-rm", "/bin/sh", "-c",
                      "mount -t tmpfs none /dev && touch /dev/log && mount --bind \"$0\" /dev/log && exec \"$@\"",
                      socket_path, run.program};
  inside.arguments.insert(inside.arguments.end(), run.arguments.begin(), run.arguments.end());
  return inside;
}

TEST(SysopLog, TheSystemLogGetsTheLineUnderTheProgramsName) {
  FormHome home;
  const std::string socket_path = home / "log.sock";
  host::FileHandle log_daemon(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(log_daemon.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::optional<ProgramRun> run = with_log_socket_at(logged(home.vorlinde(FormLanguage::English), "syslog"), socket_path);
  if (!run) GTEST_SKIP() << "no unprivileged mount namespaces here";

  PipeOptions options;
  options.input_bytes = "game.zip\rfun\rjohn\r";
  PipeResult finished = run_with_pipes(*run, options);
  EXPECT_EQ(finished.status, exited_with(0)) << finished.output << finished.error_output;
  pollfd ready{log_daemon.descriptor(), POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 5000), 1) << "no message reached the log socket";
  char message[4096];
  ssize_t got = recv(log_daemon.descriptor(), message, sizeof message, 0);
  ASSERT_GT(got, 0);
  // Facility user, level info (8 + 6); the log's own time and the program
  // with its process id, then the line from the node on.
  EXPECT_TRUE(std::regex_match(std::string(message, static_cast<std::size_t>(got)),
                               std::regex("<14>[A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d vorlinde\\[\\d+\\]: "
                                          "node=- caller=- outcome=placed file=\"game\\.zip\" line=22")))
      << std::string(message, static_cast<std::size_t>(got));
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
