// The BBS home and the configuration lookup as a sysop sees them, end to
// end: the message of a missing RA or an unusable GaLmOr.cfg on row 1 with
// its pause that a key cuts short, the run-time error reports of the file
// failures, and RA given as a DOS path in upper case.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/doubles/test_directory.h"
#include "tests/list_fixtures.h"
#include "tests/support/pipe_run.h"
#include "tests/support/terminal_harness.h"

namespace e2e {
namespace {

using fixtures::BbsHome;

struct Program {
  const char* name;
  const char* path;
  const char* module;  // the 8-character name of the error report
};
const Program kVorlinde{"vorlinde", VORLINDE_PATH, "VORLINDE"};
const Program kVorlesk{"vorlesk", VORLESK_PATH, "VORLESK "};
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const char* const kHomeMissingEnglish = "Jou have to setup the RA environment setting!!";
const char* const kHomeMissingDutch = "Je moet de RA omgevingsvariabele nog activeren!!";
const char* const kConfigErrorEnglish = "There has been an error found in the GaLmOr.cfg file!!";
const char* const kConfigErrorDutch = "Er is een error gevonden in het GaLmOr.cfg bestand!!";
// What vorlesk prints through a pipe once the lookup has found both
// directories and the request file is empty.
const char* const kListedNothing = " There are no file-requests!\r\n\r\n Hit enter to continue\r\n";

// The pause lasts 18 ticks, about 0.99 s, from the moment the message is
// drawn; an ending within this much of a key can only come from the key.
constexpr std::chrono::milliseconds kWellWithinThePause = 600ms;

// ---- the message of pause_and_exit

struct MessageCase {
  const char* name;
  Program program;
  const char* language;
  bool home_set;  // false: no RA; true: RA set, GaLmOr.cfg without a marker line
  const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class MessageAndPause : public testing::TestWithParam<MessageCase> {};

ProgramRun message_run(const MessageCase& c, const BbsHome& home) {
  ProgramRun run = fixtures::run_in(home, c.program.path, c.language);
  if (c.home_set) {
    home.write_configuration("no marker line here\r\n");
  } else {
    unset_variable(run.environment, "RA");
  }
  return run;
}

TEST_P(MessageAndPause, MessageAloneOnRowOneAndAKeyEndsThePause) {
  const MessageCase& c = GetParam();
  BbsHome home;
  TerminalHarness terminal(message_run(c, home));
  ASSERT_TRUE(terminal.wait_for_text(c.message)) << terminal.screen_text();
  EXPECT_EQ(trim_right(terminal.row_utf8(1)), c.message);
  for (int row = 2; row <= TerminalHarness::kRows; ++row) EXPECT_EQ(trim_right(terminal.row_utf8(row)), "") << row;
  EXPECT_EQ(terminal.cell(1, 1).foreground, 7);
  EXPECT_EQ(terminal.cell(1, 1).background, 0);

  terminal.send("x");
  EXPECT_EQ(terminal.wait_for_exit(kWellWithinThePause), exited_with(0)) << "the key did not end the pause";
  // Nothing else is looked at: no request file is made.
  EXPECT_EQ(home.request_bytes(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageAndPause,
    testing::Values(MessageCase{"HomeMissingEnglish", kVorlesk, "2", false, kHomeMissingEnglish},
                    MessageCase{"HomeMissingDutch", kVorlesk, "1", false, kHomeMissingDutch},
                    MessageCase{"HomeMissingInVorlinde", kVorlinde, "1", false, kHomeMissingDutch},
                    MessageCase{"NoMarkerEnglish", kVorlesk, "2", true, kConfigErrorEnglish},
                    MessageCase{"NoMarkerDutch", kVorlesk, "1", true, kConfigErrorDutch},
                    MessageCase{"NoMarkerInVorlinde", kVorlinde, "2", true, kConfigErrorEnglish}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(MessagePause, WithoutAKeyItRunsOutAndTheProgramEnds) {
  BbsHome home;
  ProgramRun run = fixtures::run_in(home, VORLESK_PATH);
  unset_variable(run.environment, "RA");
  TerminalHarness terminal(run);
  ASSERT_TRUE(terminal.wait_for_text(kHomeMissingEnglish)) << terminal.screen_text();
  EXPECT_EQ(terminal.wait_for_exit(), exited_with(0));
}

// ---- GaLmOr.cfg, read through pipes

struct ConfigurationCase {
  const char* name;
  std::string configuration;  // "<screens>" stands for the screen directory
  const char* language;
  std::string output;         // "<report N>": the run-time error report for error N
};

std::string with_screen_directory(std::string text, const BbsHome& home) {
  const std::string placeholder = "<screens>";
  for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;) {
    text.replace(at, placeholder.size(), home.screen_directory());
  }
  return text;
}

// The whole output of a run that ends in the error report for `text`.
std::regex report_of(const char* text, const Program& program) {
  return std::regex(std::string("\r\n") + text + " in module " + program.module +
                    " at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
}

void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class Configuration : public testing::TestWithParam<ConfigurationCase> {};

TEST_P(Configuration, MarkerLineNamesTheScreenDirectory) {
  const ConfigurationCase& c = GetParam();
  BbsHome home;
  home.write_configuration(with_screen_directory(c.configuration, home));
  PipeResult result = run_with_pipes(fixtures::run_in(home, VORLESK_PATH, c.language));
  EXPECT_EQ(result.status, exited_with(0));
  if (c.output.starts_with("<report ")) {
    std::string text = c.output.substr(8, c.output.size() - 9);
    EXPECT_TRUE(std::regex_match(result.output, report_of(text.c_str(), kVorlesk))) << result.output;
  } else {
    EXPECT_EQ(result.output, c.output);
  }
}

const std::string kConfigErrorLine = std::string(kConfigErrorEnglish) + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Configuration,
    testing::Values(
        ConfigurationCase{"Found", "x\r\n;VORLINDE\r\n<screens>\r\n", "2", kListedNothing},
        ConfigurationCase{"LowerCaseMarker", ";vorlinde\r\n<screens>\r\n", "2", kListedNothing},
        ConfigurationCase{"TrailingBackslashKept", ";Vorlinde\r\n<screens>\\\r\n", "2", kListedNothing},
        ConfigurationCase{"FirstMarkerCounts", ";VORLINDE\r\n<screens>\r\n;VORLINDE\r\n/nowhere\r\n", "2",
                          kListedNothing},
        // The directory after the first marker is used, and is missing.
        ConfigurationCase{"FirstMarkerCountsEvenWhenWrong", ";VORLINDE\r\n/nowhere\r\n;VORLINDE\r\n<screens>\r\n",
                          "2", "<report Path not found>"},
        ConfigurationCase{"EmptyFile", "", "2", kConfigErrorLine},
        ConfigurationCase{"NoMarker", "<screens>\r\n", "2", kConfigErrorLine},
        ConfigurationCase{"NoMarkerDutch", "<screens>\r\n", "1", std::string(kConfigErrorDutch) + "\r\n"},
        ConfigurationCase{"BlankAfterMarker", ";VORLINDE \r\n<screens>\r\n", "2", kConfigErrorLine},
        ConfigurationCase{"EmptyLineAfterMarker", ";VORLINDE\r\n\r\n", "2", kConfigErrorLine},
        ConfigurationCase{"LineFeedsOnlyAreOneLine", ";VORLINDE\n<screens>\n", "2", kConfigErrorLine},
        // The second read runs past the end: no config_error message.
        ConfigurationCase{"MarkerOnLastLine", "x\r\n;VORLINDE\r\n", "2", "<report Input past end of file>"},
        ConfigurationCase{"MarkerWithoutLineEnd", ";VORLINDE", "1", "<report Input past end of file>"}),
    [](const testing::TestParamInfo<ConfigurationCase>& info) { return info.param.name; });

// ---- file failures of the lookup

class LookupFailure : public testing::TestWithParam<Program> {};

TEST_P(LookupFailure, MissingConfigurationFileIsFileNotFound) {
  BbsHome home;
  home.remove_configuration();
  PipeResult result = run_with_pipes(fixtures::run_in(home, GetParam().path));
  EXPECT_EQ(result.status, exited_with(0));
  EXPECT_TRUE(std::regex_match(result.output, report_of("File not found", GetParam()))) << result.output;
}

TEST_P(LookupFailure, MissingHomeDirectoryIsPathNotFound) {
  BbsHome home;
  ProgramRun run = fixtures::run_in(home, GetParam().path);
  set_variable(run.environment, "RA", home.path() + "/gone");
  PipeResult result = run_with_pipes(run);
  EXPECT_EQ(result.status, exited_with(0));
  EXPECT_TRUE(std::regex_match(result.output, report_of("Path not found", GetParam()))) << result.output;
}

// The location of the report, "XXXX:XXXX"; empty when the output holds none.
std::string location_in(const std::string& output) {
  std::smatch found;
  if (!std::regex_search(output, found, std::regex(" at address ([0-9A-F]{4}:[0-9A-F]{4})\r\n"))) return {};
  return found[1];
}

// Opening the file and reading past its end are two calls of the lookup,
// so their reports name two places; each stays the same from run to run.
TEST_P(LookupFailure, EachFailingCallHasALocationOfItsOwn) {
  BbsHome home;
  home.remove_configuration();
  const std::string not_found = location_in(run_with_pipes(fixtures::run_in(home, GetParam().path)).output);
  home.write_configuration("x\r\n;VORLINDE\r\n");
  PipeResult cut_short = run_with_pipes(fixtures::run_in(home, GetParam().path));
  ASSERT_TRUE(std::regex_match(cut_short.output, report_of("Input past end of file", GetParam()))) << cut_short.output;
  const std::string past_end = location_in(cut_short.output);
  ASSERT_FALSE(not_found.empty());
  EXPECT_NE(not_found, past_end);
  EXPECT_EQ(location_in(run_with_pipes(fixtures::run_in(home, GetParam().path)).output), past_end);
}

// The screen directory and an image's name joined past the longest text:
// the join itself fails, before any name is looked at.
TEST_P(LookupFailure, AScreenDirectoryJoinedPastTheLongestTextIsAnIllegalFunctionCall) {
  const std::string lines[] = {
      std::string(32759, 'D') + "\\",  // the image's name makes it too long
      std::string(32767, 'D'),          // already the trailing "\" does
  };
  for (const std::string& line : lines) {
    BbsHome home;
    home.write_configuration(";VORLINDE\r\n" + line + "\r\n");
    PipeResult result = run_with_pipes(fixtures::run_in(home, GetParam().path));
    EXPECT_EQ(result.status, exited_with(0));
    EXPECT_TRUE(std::regex_match(result.output, report_of("Illegal function call", GetParam())))
        << line.size() << ": " << result.output.substr(0, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LookupFailure, testing::Values(kVorlinde, kVorlesk),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// ---- RA as a DOS path

// A home under /tmp whose every name is in lower case on disk.
class LowerCaseHome {
 public:
  LowerCaseHome() {
    for (int attempt = 0; path_.empty(); ++attempt) {
      std::string candidate = "/tmp/vorcase-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    std::filesystem::create_directories(path_ + "/bbs/screens");
  }
  ~LowerCaseHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LowerCaseHome(const LowerCaseHome&) = delete;
  LowerCaseHome& operator=(const LowerCaseHome&) = delete;

  // The host path of the BBS home.
  std::string home() const { return path_ + "/bbs"; }
  // The same as a DOS path: drive C, backslashes, upper case.
  std::string dos_home() const {
    std::string dos = "C:" + home();
    for (char& c : dos) {
      if (c == '/') c = '\\';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return dos;
  }

 private:
  std::string path_;
};

TEST(DosPaths, UpperCaseRaWithBackslashesFindsTheLowerCaseHome) {
  LowerCaseHome names;
  // The screen directory is named the DOS way too.
  host::testing::write_file(names.home() + "/galmor.cfg", ";VORLINDE\r\n" + names.dos_home() + "\\SCREENS\r\n");
  host::testing::write_file(names.home() + "/screens/filehead.bsv", fixtures::header_image());
  host::testing::write_file(names.home() + "/filereq.bbs", "Caller - CASE.ZIP -> found\r\n");

  ProgramRun run;
  run.program = VORLESK_PATH;
  run.arguments = {"2"};
  set_variable(run.environment, "RA", names.dos_home());
  PipeOptions options;
  options.input_bytes = "\r";
  PipeResult result = run_with_pipes(run, options);
  EXPECT_EQ(result.status, exited_with(0));
  EXPECT_EQ(result.output, " Caller - CASE.ZIP -> found\r\n\r\n Hit enter to continue\r\n");
  // The request file was found under its lower-case name; no second one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(names.home()), std::filesystem::directory_iterator()), 3);
}

}  // namespace
}  // namespace e2e
