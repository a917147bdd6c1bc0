#include "console/termination.h"

#include <gtest/gtest.h>

#include <csignal>

#include "console/screen.h"
#include "console/test_support.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using testing::row_text;
using testing::run_logic;

TEST(ErrorReport, LaidOutByteForByte) {
  EXPECT_EQ(error_report(53, {0x1A2B, 0x0042}, "VORLINDE"),
            "\r\nFile not found in module VORLINDE at address 1A2B:0042\r\n");
  EXPECT_EQ(error_report(62, {0, 7}, "VORLESK "), "\r\nInput past end of file in module VORLESK  at address 0000:0007\r\n");
  EXPECT_EQ(error_text(99), "Unprintable error");
  EXPECT_EQ(error_text(76), "Path not found");
}

TEST(ErrorLocation, NamesTheCallSiteAndStaysTheSame) {
  auto first = ErrorLocation::of(Where::current());
  auto second = ErrorLocation::of(Where::current());
  EXPECT_EQ(first.code_base, second.code_base);
  EXPECT_EQ(second.offset, first.offset + 1);
}

TEST(Endings, RedirectedOutputGetsTheReportAndNoPrompt) {
  host::FakeHost host(true, false);
  auto result = run_logic(host, [](Console& c) { fatal_error(c, kOverflow, Where::current()); });
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(host.plain_output.substr(0, 12), "\r\nOverflow i");
  EXPECT_EQ(host.plain_output.find("Hit any key"), std::string::npos);
  EXPECT_EQ(host.finishes, 1);
}

TEST(Endings, InteractiveErrorShowsThePromptAndWaitsForOneNewKey) {
  host::FakeHost host;
  host.type_text("early");         // typed before the prompt: thrown away
  host.type_text("k", 5s);         // the key that answers it
  auto result = run_logic(host, [](Console& c) {
    locate(c, 5, 40);
    fatal_error(c, kFileNotFound);
  });
  EXPECT_EQ(result.exit_code, 0);
  // The report starts at column 1 of the next row; the prompt's own line end
  // leaves an empty row before it.
  EXPECT_EQ(host.row_text(6).substr(0, 34), "File not found in module TESTPROG ");
  EXPECT_EQ(host.row_text(7).substr(0, 31), std::string(31, ' '));
  EXPECT_EQ(host.row_text(8).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(host.frame.cursor_row, 9);
  EXPECT_EQ(host.frame.cursor_column, 1);
  EXPECT_GE(host.waits.back(), 4s);  // it really waited for the new key
}

TEST(Endings, BreakWritesBreakAtTheCursorThenThePrompt) {
  host::FakeHost host;
  host.type_text("x", 1s);
  run_logic(host, [](Console& c) {
    locate(c, 13, 1);
    put_text(c, " File Name: abc");
    stop_on_break(c);
  });
  EXPECT_EQ(host.row_text(13).substr(0, 22), " File Name: abc*Break*");
  EXPECT_EQ(host.row_text(14).substr(0, 31), "Hit any key to return to system");
}

TEST(Endings, NormalEndHasNoPromptAndLeavesTheScreen) {
  host::FakeHost host;
  auto result = run_logic(host, [](Console& c) {
    print_line(c, "kept");
    end_program(c);
  });
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(host.row_text(1).substr(0, 4), "kept");
  EXPECT_EQ(host.row_text(2).substr(0, 3), "   ");
  EXPECT_EQ(host.finishes, 1);
}

TEST(Endings, TerminationSignalEndsWith128PlusTheSignal) {
  host::FakeHost host;
  host.send_signal(SIGTERM, 1s);
  auto result = run_logic(host, [](Console& c) {
    key_waiting(c);
    wait_for_key(c);
  });
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  EXPECT_EQ(host.finishes, 1);
}

// A lock wait the signal cut short reports "Permission denied" to its
// caller; the run still ends as the signal asks, without a report.
TEST(Endings, ASignalNotedDuringAFileOperationWinsOverItsError) {
  host::FakeHost host(false, false);
  host.noted_termination_signal = SIGTERM;
  auto result = run_logic(host, [](Console& c) { fatal_error(c, kPermissionDenied); });
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  EXPECT_EQ(host.plain_output, "");
  EXPECT_EQ(host.finishes, 1);
}

TEST(Endings, SignalDuringTheClosingPromptStillRestores) {
  host::FakeHost host;
  host.send_signal(SIGHUP, 1s);
  auto result = run_logic(host, [](Console& c) { fatal_error(c, kIllegalFunctionCall); });
  EXPECT_EQ(result.exit_code, 128 + SIGHUP);
  EXPECT_EQ(host.finishes, 1);
}

TEST(Endings, HangUpAtTheClosingPromptDoesNotWaitForEver) {
  host::FakeHost host;
  host.end_input(1s);
  auto result = run_logic(host, [](Console& c) { fatal_error(c, kIllegalFunctionCall); });
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
}  // namespace console
