// A disk that fills, a write cut short and a failure when the request file
// is closed: vorlinde reports the failure and never says the request is
// placed, and the request file is byte for byte what it was before.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>

#include "tests/reliability_support.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e::reliability {
namespace {

constexpr std::string_view kPlaced = " Your file-request has been placed in the BBS";

struct DiskCase {
  const char* name;
  std::string before;   // the request file as found
  std::string answer;   // each of the three answers
  Faults faults;
  const char* report;   // the error text the run ends with
};

Faults size_limit(rlim_t bytes) {
  Faults faults;
  faults.file_size_limit = bytes;
  return faults;
}

Faults failing_sync(int error) {
  Faults faults;
  faults.data_sync_error = error;
  return faults;
}

std::string old_requests() { return request_line("OLD.ZIP", "kept", "EARLIER CALLER"); }

std::vector<DiskCase> disk_cases() {
  const std::string before = old_requests();
  const std::string with_end_mark = before + "\x1a";
  const std::string tail_after_mark = before + "\x1a" "ab";
  const std::string longest(255, 'M');  // three of them make a line of more than one 512-byte buffer
  return {
      // No room at all: the first write of the line fails.
      {"NoRoomForTheLine", before, "SYSOP", size_limit(before.size()), "Disk full"},
      // A short write: part of the line fits, the rest does not.
      {"ShortWrite", before, "SYSOP", size_limit(before.size() + 10), "Disk full"},
      // The line starts over a trailing Ctrl-Z, which must come back.
      {"OverTheEndOfDataMark", with_end_mark, "SYSOP", size_limit(with_end_mark.size()), "Disk full"},
      // Over a Ctrl-Z and the bytes behind it, which must come back too.
      {"OverTheTailBehindTheMark", tail_after_mark, "SYSOP", size_limit(tail_after_mark.size()), "Disk full"},
      // One full buffer reaches the file, the rest fails at close.
      {"SecondBufferAtClose", before, longest, size_limit(before.size() + 600), "Disk full"},
      // The line reached the file, but bringing it to the disk at close fails.
      {"SyncAtCloseNoSpace", before, "SYSOP", failing_sync(ENOSPC), "Disk full"},
      {"SyncAtCloseIoError", before, "SYSOP", failing_sync(EIO), "Device I/O error"},
  };
}

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

class FullDisk : public testing::TestWithParam<DiskCase> {};

TEST_P(FullDisk, ReportAloneAndTheFileAsItWas) {
  const DiskCase& c = GetParam();
  if (c.faults.data_sync_error && !seccomp_available()) GTEST_SKIP() << "no seccomp filters here";
  BbsHome home;
  home.write_request_bytes(c.before);

  PipeOptions options;
  options.input_bytes = form_answers(c.answer, c.answer, c.answer);
  options.faults = c.faults;
  PipeResult finished = run_with_pipes(home.run(VORLINDE_PATH), options);
  const std::string& output = finished.output;

  EXPECT_EQ(finished.status, exited_with(0)) << output;
  EXPECT_EQ(output.find(kPlaced), std::string::npos) << output;
  EXPECT_NE(output.find(std::string("\r\n") + c.report + " in module VORLINDE at address "), std::string::npos)
      << output;
  EXPECT_EQ(home.request_bytes(), c.before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FullDisk, testing::ValuesIn(disk_cases()),
                         [](const testing::TestParamInfo<DiskCase>& info) { return info.param.name; });

// The same on the caller's screen: no success message, the report on row
// 17, the closing prompt; the file untouched.
TEST(FullDiskOnScreen, DiskFullReportAlone) {
  BbsHome home;
  const std::string before = old_requests();
  home.write_request_bytes(before);
  TerminalHarness terminal(home.run(VORLINDE_PATH));
  ASSERT_TRUE(terminal.wait_for_text(" File Name: ")) << terminal.screen_text();
  // The limit is set on the running program, before the request is placed.
  rlimit limit{before.size(), before.size()};
  ASSERT_EQ(prlimit(terminal.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
  terminal.send(form_answers("NEW.ZIP", "wanted", "SYSOP"));
  ASSERT_TRUE(terminal.wait_for_text("Hit any key to return to system")) << terminal.screen_text();

  EXPECT_EQ(terminal.screen_text().find(kPlaced), std::string::npos) << terminal.screen_text();
  EXPECT_TRUE(std::regex_match(trim_right(terminal.row_utf8(17)),
                               std::regex("Disk full in module VORLINDE at address [0-9A-F]{4}:[0-9A-F]{4}")))
      << terminal.screen_text();
  EXPECT_EQ(home.request_bytes(), before);
  terminal.send_signal(SIGTERM);
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(128 + SIGTERM));
  EXPECT_EQ(home.request_bytes(), before);
}

}  // namespace
}  // namespace e2e::reliability
