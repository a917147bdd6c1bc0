// The sysop's log line: the words for every way a run ends, which outcome
// wins when several apply, the host's side of a file failure, the time, and
// caller and host texts that can never put a control byte on a terminal.
#include "bbs/run_log.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace bbs {
namespace {

using console::ProgramEnding;
using console::RunRecord;

constexpr const char* kReport = "\r\nPath/File access error in module VORLINDE at address 8AF3:0022\r\n";

RunRecord ending(ProgramEnding::Kind kind, int error_number = 0, int signal_number = 0) {
  RunRecord record;
  record.ending = ProgramEnding{kind, error_number, {}, signal_number};
  if (kind == ProgramEnding::Kind::Error) record.error_report = kReport;
  return record;
}

RunRecord with(RunRecord record, auto change) {
  change(record);
  return record;
}

struct OutcomeCase {
  const char* what;
  RunRecord record;
  std::string outcome;  // the message after "node=- caller=- "
};

TEST(RunLogMessage, TheOutcomeOfEveryEnding) {
  using Kind = ProgramEnding::Kind;
  const RequestEntry entry{"C.ZIP", "d", "Kees"};  // "Kees - C.ZIP -> d": 17 bytes
  const std::string placed = "outcome=placed file=\"C.ZIP\" line=17";
  const std::string report = "report=\"Path/File access error in module VORLINDE at address 8AF3:0022\"";
  const OutcomeCase cases[] = {
      {"placed", with(ending(Kind::Normal), [&](RunRecord& r) { r.program_result = placed_result(entry); }), placed},
      {"placed, then the line dropped in the pause",
       with(ending(Kind::Signal, 0, SIGHUP), [&](RunRecord& r) { r.program_result = placed_result(entry); }), placed},
      {"not placed", with(ending(Kind::Normal), [](RunRecord& r) { r.program_result = kNotPlacedResult; }),
       "outcome=not-placed"},
      {"the input ran out in a field", with(ending(Kind::Error, 62), [](RunRecord& r) { r.input_ended = true; }),
       "outcome=hung-up"},
      {"the input ran out at a page pause", with(ending(Kind::Normal), [](RunRecord& r) { r.input_ended = true; }),
       "outcome=hung-up"},
      {"SIGHUP", ending(Kind::Signal, 0, SIGHUP), "outcome=hung-up"},
      {"another signal", ending(Kind::Signal, 0, SIGTERM), "outcome=signal signal=SIGTERM"},
      {"Ctrl+Break", ending(Kind::Break), "outcome=break"},
      {"no key for the idle limit", ending(Kind::Idle), "outcome=idle"},
      {"the time left used up", ending(Kind::TimeUsedUp), "outcome=time-up"},
      {"nothing said", ending(Kind::Normal), "outcome=ended"},
      {"an error without a host failure", ending(Kind::Error, 75), "outcome=error " + report},
      {"an error with the host's side",
       with(ending(Kind::Error, 75),
            [](RunRecord& r) { r.file_failure = console::FileFailure{"open", "/srv/bbs/FILEREQ.BBS", EACCES}; }),
       "outcome=error " + report + " failed=\"open /srv/bbs/FILEREQ.BBS: Permission denied\""},
      {"a write cut short without an error",
       with(ending(Kind::Error, 61), [](RunRecord& r) { r.file_failure = console::FileFailure{"write", "/b/F", 0}; }),
       "outcome=error " + report + " failed=\"write /b/F: fewer bytes written than given\""},
      {"an error report stays when the line drops at the closing prompt",
       with(ending(Kind::Signal, 0, SIGHUP), [](RunRecord& r) { r.error_report = kReport; }), "outcome=error " + report},
      {"a failure at close outranks a hang-up",
       with(ending(Kind::Error, 61),
            [](RunRecord& r) {
              r.input_ended = true;
              r.file_failure = console::FileFailure{"sync", "/b/F", ENOSPC};
            }),
       "outcome=error " + report + " failed=\"sync /b/F: No space left on device\""},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(run_log_message(c.record, std::nullopt), "node=- caller=- " + c.outcome) << c.what;
  }
}

TEST(RunLogMessage, TheNodeAndTheCallerFromTheDropFile) {
  RunRecord record = ending(ProgramEnding::Kind::Normal);
  DropFile drop_file;
  EXPECT_EQ(run_log_message(record, drop_file), "node=- caller=- outcome=ended");  // a drop file naming nobody
  drop_file.caller = "Ren\x82 \"R\" de Vries";
  drop_file.node = 12;
  EXPECT_EQ(run_log_message(record, drop_file), "node=12 caller=\"René \\\"R\\\" de Vries\" outcome=ended");
}

TEST(RunLogLine, TimeProgramMessageAndOneLineEnd) {
  std::tm local{};
  local.tm_year = 127;
  local.tm_mon = 0;
  local.tm_mday = 1;
  local.tm_hour = 5;
  local.tm_min = 0;
  local.tm_sec = 14;
  local.tm_gmtoff = 3600;
  EXPECT_EQ(run_log_line(local, "vorlesk", ending(console::ProgramEnding::Kind::Normal), std::nullopt),
            "2027-01-01T05:00:14+01:00 vorlesk node=- caller=- outcome=ended\n");
  for (auto [offset, zone] : {std::pair{0L, "+00:00"}, {-12600L, "-03:30"}, {20700L, "+05:45"}}) {
    local.tm_gmtoff = offset;
    EXPECT_EQ(log_time_text(local), std::string("2027-01-01T05:00:14") + zone);
  }
}

TEST(QuotedTexts, ControlBytesAreWrittenAsEscapes) {
  EXPECT_EQ(quoted_caller_text("A\x1b[2J\x07\"\\\x7f\x81\x9b"), "\"A\\x1B[2J\\x07\\\"\\\\\\x7Fü¢\"");
  // UTF-8 kept; a C1 control (U+009B, a terminal's CSI), a lone or cut
  // sequence and an overlong form escaped byte by byte.
  EXPECT_EQ(quoted_host_text("/srv/\xc3\xa9\x1b\xc2\x9b\xff\xe2\x82\xc0\x80"),
            "\"/srv/é\\x1B\\xC2\\x9B\\xFF\\xE2\\x82\\xC0\\x80\"");
}

// Whatever bytes a caller's name holds, the line holds no control character.
TEST(QuotedTexts, NoByteOfACallerTextReachesATerminalAsAControl) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  for (const std::string& quoted : {quoted_caller_text(every_byte), quoted_host_text(every_byte)}) {
    for (std::size_t i = 0; i < quoted.size(); ++i) {
      auto byte = static_cast<unsigned char>(quoted[i]);
      ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << i;
      // No C1 control in UTF-8 (C2 80 to C2 9F) and no byte of one alone.
      if (byte == 0xC2) {
        ASSERT_GE(static_cast<unsigned char>(quoted[i + 1]), 0xA0) << "byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace bbs
