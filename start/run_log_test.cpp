// VOR_LOG read at start, and the line written at the end of a run: to the
// file it names, or skipped without a word when that cannot be written.
#include "start/run_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/doubles/test_directory.h"

namespace start {
namespace {

using host::testing::read_file;
using host::testing::TestDirectory;

TEST(LogTarget, FromTheSetting) {
  struct TargetCase {
    std::vector<std::string> environment;
    LogTarget::Kind kind;
    std::string path;
  };
  const TargetCase cases[] = {
      {{}, LogTarget::Kind::None, ""},
      {{"VOR_LOG="}, LogTarget::Kind::None, ""},
      {{"VOR_LOG=syslog"}, LogTarget::Kind::SystemLog, ""},
      {{"VOR_LOG=/var/log/bbs/doors.log"}, LogTarget::Kind::File, "/var/log/bbs/doors.log"},
      {{"VOR_LOG=SYSLOG"}, LogTarget::Kind::File, "SYSLOG"},  // the word is exact, as a file may be named so
  };
  for (const TargetCase& c : cases) {
    LogTarget target = read_log_target(c.environment);
    EXPECT_EQ(target.kind, c.kind) << c.path;
    EXPECT_EQ(target.path, c.path);
  }
  EXPECT_EQ(run_logger({}, "vorlinde", std::nullopt), nullptr);
}

TEST(RunLog, OneLinePerRunAppendedToTheFile) {
  TestDirectory dir;
  console::RunRecord record;
  console::RunRecorder log = run_logger({LogTarget::Kind::File, dir / "doors.log"}, "vorlinde", std::nullopt);
  log(record);
  log(record);
  const std::regex line("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d vorlinde node=- caller=- outcome=ended\n");
  std::string written = read_file(dir / "doors.log");
  ASSERT_EQ(written.size() % 2, 0u);
  EXPECT_TRUE(std::regex_match(written.substr(0, written.size() / 2), line)) << written;
  EXPECT_TRUE(std::regex_match(written.substr(written.size() / 2), line)) << written;

  // The run's drop file goes with the logger: its node and caller in the line.
  bbs::DropFile drop_file;
  drop_file.node = 3;
  drop_file.caller = "anna";
  run_logger({LogTarget::Kind::File, dir / "node.log"}, "vorlesk", drop_file)(record);
  EXPECT_NE(read_file(dir / "node.log").find(" vorlesk node=3 caller=\"anna\" outcome=ended\n"), std::string::npos);
}

TEST(RunLog, ALogThatCannotBeWrittenIsSkipped) {
  TestDirectory dir;
  std::filesystem::create_directory(dir / "directory");
  for (const std::string& path : {dir / "missing/doors.log", dir / "directory"}) {
    EXPECT_NO_THROW(write_run_log({LogTarget::Kind::File, path}, "vorlesk", console::RunRecord{}, std::nullopt)) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // No log daemon needs to listen: the message is lost, the run goes on.
  EXPECT_NO_THROW(write_run_log({LogTarget::Kind::SystemLog, ""}, "vorlesk", console::RunRecord{}, std::nullopt));
}

TEST(RunLog, TheProgramsNamesFromTheirModuleNames) {
  EXPECT_EQ(log_program_name({"VORLINDE", ""}), "vorlinde");
  EXPECT_EQ(log_program_name({"VORLESK ", ""}), "vorlesk");
}

}  // namespace
}  // namespace start
