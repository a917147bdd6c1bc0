#include "bbs/config_lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <optional>

#include "console/environment.h"
#include "console/screen.h"
#include "console/termination.h"
#include "console/test_support.h"
#include "tests/doubles/fake_host.h"
#include "tests/doubles/test_directory.h"

namespace bbs {
namespace {

using console::Console;
using host::testing::TestDirectory;
using namespace std::chrono_literals;

const std::string kHomeMissing = "Jou have to setup the RA environment setting!!\r\n";
const std::string kConfigError = "There has been an error found in the GaLmOr.cfg file!!\r\n";

// The start of the run-time error report for `error` (the location follows).
std::string report_of(int error) {
  return "\r\n" + std::string(console::error_text(error)) + " in module " +
         std::string(console::testing::kTestIdentity.module_name) + " at address ";
}

// What a run printed on redirected output, and how long it waited.
struct Printed {
  std::string output;
  std::chrono::nanoseconds waited{};
};

Printed run_lookup(std::vector<std::string> environment, const std::function<void(Console&)>& lookup) {
  host::FakeHost fake(false, false);
  console::testing::run_logic(fake, lookup, {}, std::move(environment));
  return {fake.plain_output, std::accumulate(fake.waits.begin(), fake.waits.end(), std::chrono::nanoseconds{})};
}

struct HomeCase {
  std::vector<std::string> environment;
  std::string printed;  // "HOME " and the directory, or the message
};

std::vector<std::string> numbered_entries(int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) entries.push_back("V" + std::to_string(i) + "=x");
  return entries;
}

TEST(FindBbsHome, TakesTheLastRaEntry) {
  std::vector<std::string> full = numbered_entries(253);
  full.push_back("RA=C:\\FULL");
  const HomeCase cases[] = {
      {{"PATH=/bin", "RA=C:\\BBS"}, "HOME C:\\BBS\\\r\n"},          // "\" appended
      {{"RA=C:\\BBS\\"}, "HOME C:\\BBS\\\r\n"},                      // already there
      {{"RA=C:"}, "HOME C:\\\r\n"},                                  // the root of drive C
      {{"RAMDRIVE=E:"}, kHomeMissing},                               // only "RA=" itself counts
      {{"ra=C:\\BBS"}, kHomeMissing},                                // case matters
      {{"RA=C:\\ONE", "X=1", "RA=C:\\TWO"}, "HOME C:\\TWO\\\r\n"},   // the last match wins
      {{"RA=C:\\ONE", "RA="}, kHomeMissing},                         // even an empty one
      {{"RA="}, kHomeMissing},                                       // nothing after the equals sign
      {{}, kHomeMissing},                                            // no environment at all
      {{"RA=/home/bbs", "", "RA=C:\\LATER"}, "HOME /home/bbs\\\r\n"},  // an empty entry ends the environment
      {{"RA= spaced "}, "HOME  spaced \\\r\n"},                      // taken as it stands
      {full, "HOME C:\\FULL\\\r\n"},                                 // 254 entries: the most that can be scanned
  };
  for (const HomeCase& c : cases) {
    Printed printed = run_lookup(c.environment, [](Console& console) {
      console::print_line(console, "HOME " + find_bbs_home(console, Language::English));
    });
    EXPECT_EQ(printed.output.substr(0, c.printed.size()), c.printed) << c.environment.size();
  }
}

TEST(FindBbsHome, AMissingHomeShowsTheMessageInTheLanguageAndPausesOneSecond) {
  Printed printed = run_lookup({"RAMDRIVE=E:"}, [](Console& console) {
    find_bbs_home(console, Language::Dutch);
    console::print_line(console, "not reached");
  });
  EXPECT_EQ(printed.output, "Je moet de RA omgevingsvariabele nog activeren!!\r\n");
  EXPECT_GT(printed.waited, 900ms);
  EXPECT_LT(printed.waited, 1100ms);
}

TEST(FindBbsHome, AnEnvironmentOf255EntriesOrMoreIsAnIllegalFunctionCall) {
  for (int count : {255, 300}) {
    std::vector<std::string> environment = numbered_entries(count);
    Printed printed = run_lookup(environment,
                                 [](Console& console) { find_bbs_home(console, Language::English); });
    EXPECT_EQ(printed.output.substr(0, report_of(5).size()), report_of(5)) << count;
  }
}

TEST(EnvironmentEntry, OnlyNumbersOneTo255MayBeAskedFor) {
  host::FakeHost fake(false, false);
  Console console(fake, console::testing::kTestIdentity, {}, {"A=1", "B=2"});
  EXPECT_EQ(console::environment_entry(console, 1), "A=1");
  EXPECT_EQ(console::environment_entry(console, 2), "B=2");
  EXPECT_EQ(console::environment_entry(console, 3), "");
  EXPECT_EQ(console::environment_entry(console, 255), "");
  for (int number : {0, -1, 256}) {
    try {
      console::environment_entry(console, number);
      ADD_FAILURE() << number;
    } catch (const console::ProgramEnding& ending) {
      EXPECT_EQ(ending.error_number, 5) << number;
    }
  }
}

struct ConfigCase {
  std::optional<std::string> file;  // "GaLmOr.cfg" in the home directory; none: no such file
  std::string printed;              // "SCREENS " and the directory, the message, or the report's start
};

TEST(FindScreenDirectory, TakesTheLineAfterTheFirstMarkerLine) {
  const ConfigCase cases[] = {
      {"; setup\r\n;VORLINDE\r\nC:\\SCREENS\r\n", "SCREENS C:\\SCREENS\\ closed\r\n"},  // "\" appended
      {";VORLINDE\r\nC:\\SCREENS\\\r\nmore\r\n", "SCREENS C:\\SCREENS\\ closed\r\n"},   // later lines are not read
      {";vorlinde\r\nD:\\S\r\n", "SCREENS D:\\S\\ closed\r\n"},                        // marker in any case
      {";Vorlinde\r\nD:\\S\r\n", "SCREENS D:\\S\\ closed\r\n"},
      {" ;VORLINDE\r\nD:\\S\r\n", kConfigError},                                       // a blank before it
      {";VORLINDE \r\nD:\\S\r\n", kConfigError},                                       // or after it
      {";VORLINDE\r\nFIRST\r\n;VORLINDE\r\nSECOND\r\n", "SCREENS FIRST\\ closed\r\n"},  // the first marker counts
      {";VORLINDE\r\nC:\\MY SCREENS \r\n", "SCREENS C:\\MY SCREENS \\ closed\r\n"},     // blanks kept
      {";VORLINDE\r\n\r\n", kConfigError},                                             // an empty directory line
      {";VORLINDE\r\n", report_of(62)},                                                // marker as the last line
      {";VORLINDE", report_of(62)},                                                    // likewise without line end
      {"", kConfigError},                                                              // empty file
      {"nothing here\r\n", kConfigError},                                              // no marker line
      {";VORLINDE\nC:\\SCREENS\n", kConfigError},                                      // LF line ends: one line
      {";VORLINDE\r\nC:\\S\x1a\r\n", "SCREENS C:\\S\\ closed\r\n"},                    // Ctrl-Z ends the data
      {"\x1a;VORLINDE\r\nC:\\S\r\n", kConfigError},                                    // before anything
      {std::nullopt, report_of(53)},                                                   // no configuration file
  };
  for (const ConfigCase& c : cases) {
    TestDirectory home;
    if (c.file) host::testing::write_file(home / "GaLmOr.cfg", *c.file);
    Printed printed = run_lookup({"RA=" + home.path()}, [](Console& console) {
      std::string found = find_screen_directory(console, find_bbs_home(console, Language::English), Language::English);
      console::print_line(console, "SCREENS " + found + (console.files.open.empty() ? " closed" : " open"));
    });
    EXPECT_EQ(printed.output.substr(0, c.printed.size()), c.printed)
        << ::testing::PrintToString(c.file.value_or("(no file)"));
  }
}

TEST(FindScreenDirectory, FindsTheFileIgnoringCaseAndReportsAMissingHome) {
  TestDirectory home;
  host::testing::write_file(home / "galmor.CFG", ";VORLINDE\r\nC:\\S\r\n");
  Printed found = run_lookup({}, [&](Console& console) {
    console::print_line(console, "SCREENS " + find_screen_directory(console, home.path() + "\\", Language::English));
  });
  EXPECT_EQ(found.output, "SCREENS C:\\S\\\r\n");
  Printed missing = run_lookup({}, [&](Console& console) {
    find_screen_directory(console, home.path() + "\\NOSUCHDIR\\", Language::English);
  });
  EXPECT_EQ(missing.output.substr(0, report_of(76).size()), report_of(76));
}

TEST(FindScreenDirectory, EachFailingCallHasALocationOfItsOwn) {
  TestDirectory missing;  // without a configuration file: the opening fails
  TestDirectory cut_short;  // the marker on the last line: the read after it fails
  host::testing::write_file(cut_short / "GaLmOr.cfg", ";VORLINDE\r\n");
  auto ending_in = [](const TestDirectory& home) {
    host::FakeHost fake(false, false);
    return console::testing::run_logic(fake, [&](Console& console) {
             find_screen_directory(console, home.path() + "/", Language::English);
           }).ending;
  };
  console::ProgramEnding not_found = ending_in(missing);
  console::ProgramEnding past_end = ending_in(cut_short);
  EXPECT_EQ(not_found.error_number, console::kFileNotFound);
  EXPECT_EQ(past_end.error_number, console::kInputPastEndOfFile);
  EXPECT_NE(std::pair(not_found.location.code_base, not_found.location.offset),
            std::pair(past_end.location.code_base, past_end.location.offset));
}

}  // namespace
}  // namespace bbs
