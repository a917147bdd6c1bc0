// The idle limit and the time left on the fake host's manual clock: when each
// ends the run, that a key starts the idle time again, the setting's values,
// and what the ending leaves on the screen.
#include "console/time_limits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/test_support.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using testing::run_logic;
using Kind = ProgramEnding::Kind;

// Accepted values leave the error empty, and refused ones must give the whole message, with the
// value as it was written.
TEST(IdleSetting, TheValuesItTakes) {
  struct Case {
    const char* value;  // nullptr: not set
    std::optional<terminal::Clock::duration> limit;
  };
  // A limit of nullopt means the setting turned it off, which differs from not being set: that
  // gives ten minutes. The last value shows the cut to 366 days.
  const std::vector<Case> taken = {
      {nullptr, 10min}, {"", 10min},   {"0", std::nullopt}, {"0.0", std::nullopt}, {"3", 3min},
      {"0.05", 3s},     {".5", 30s},   {"2.", 2min},        {"99999999999999", 24h * 366},
  };
  for (const Case& c : taken) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    std::vector<std::string> environment;
    if (c.value) environment.push_back(std::string(kIdleSetting) + "=" + c.value);
    IdleSettingReading reading = read_idle_setting(environment);
    EXPECT_EQ(reading.error, "");
    // ASSERT rather than EXPECT, as the lines below dereference both limits.
    ASSERT_EQ(reading.limit.has_value(), c.limit.has_value());
    if (c.limit) {
      // The minutes pass through a double, so 0.05 * 60 need not be exactly 3; a microsecond
      // either way is allowed.
      EXPECT_NEAR(std::chrono::duration<double>(*reading.limit - *c.limit).count(), 0, 1e-6);
    }
  }
  // Each text breaks one rule of the reader: a letter, a sign, an exponent, a blank before or
  // after, no digit at all, or a second point.
  for (const char* refused : {"ten", "-1", "1e3", " 5", "5 ", ".", "1.2.3", "+2", "10m"}) {
    SCOPED_TRACE(refused);
    IdleSettingReading reading = read_idle_setting({std::string(kIdleSetting) + "=" + refused});
    EXPECT_EQ(reading.error, std::string(kIdleSetting) + "=" + refused +
                                 " is not a value it takes (minutes, such as 10 or 0.5; 0 for none)");
  }
}

// All times count from the start of the run; ended_at is the moment the limit must strike, not the
// length of the last wait.
struct LimitCase {
  const char* what;
  std::optional<terminal::Clock::duration> idle;
  std::optional<std::chrono::seconds> time_left;
  std::vector<terminal::Clock::duration> keys;  // when a key comes, from the start
  Kind ending;
  terminal::Clock::duration ended_at;
};

TEST(TimeLimits, WhenTheyEndTheRun) {
  // The idle end is the last key plus the limit: 59 + 60 = 119 and 150 + 60 = 210. The time left
  // ignores keys, so 90 s stays 90 s although keys came at 50 and 80.
  const std::vector<LimitCase> cases = {
      {"idle at the limit", 60s, std::nullopt, {}, Kind::Idle, 60s},
      {"a key just before starts it again", 60s, std::nullopt, {59s}, Kind::Idle, 119s},
      {"keys all along, then silence", 60s, std::nullopt, {50s, 100s, 150s}, Kind::Idle, 210s},
      {"time left shorter than idle", 60s, 30s, {}, Kind::TimeUsedUp, 30s},
      {"keys do not stretch the time left", 60s, 90s, {50s, 80s}, Kind::TimeUsedUp, 90s},
      {"idle before the time left", 60s, 600s, {}, Kind::Idle, 60s},
      {"time left alone, idle off", std::nullopt, 45s, {}, Kind::TimeUsedUp, 45s},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    host::FakeHost host;
    for (terminal::Clock::duration at : c.keys) host.type_text("k", at);
    terminal::TimePoint start = host.now();
    auto result = run_logic(host, [&](Console& console) {
      start_time_limits(console, c.idle, c.time_left, "idle", "time up");
      // Nothing in the loop ends it on a limit; the ending has to come from inside wait_for_key.
      while (wait_for_key(console)) {  // a program that only waits, to the end of input
      }
    });
    EXPECT_EQ(result.ending.kind, c.ending);
    // Exact equality works because the clock is manual: it stands on the deadline itself when the
    // run ends.
    EXPECT_EQ(host.now() - start, c.ended_at);
    EXPECT_EQ(result.exit_code, 0);
  }
}

// With both limits off, limited_deadline hands back the caller's own deadline, here none. The wait
// must then last until the key, and the end of input lets the loop finish normally.
TEST(TimeLimits, OffTheWaitHasNoDeadline) {
  host::FakeHost host;
  host.type_text("k", 3h);
  host.end_input(1s);
  auto result = run_logic(host, [](Console& console) {
    start_time_limits(console, std::nullopt, std::nullopt, "idle", "time up");
    while (wait_for_key(console)) {
    }
    end_program(console);
  });
  EXPECT_EQ(result.ending.kind, Kind::Normal);
  EXPECT_EQ(host.waits.front(), 3h);  // the key after three hours, waited for in one sleep
}

// A wait that overlooked the limit would run past 2 s, the first one to 5 s, so the exact end time
// is what proves the deadline was used. The loop afterwards catches a wait that returned without
// ending the run.
TEST(TimeLimits, EveryWaitHasTheLimitAsItsDeadline) {
  // The pause of 5 seconds, the poll and read_line all end on a limit of 2.
  const std::vector<std::pair<const char*, std::function<void(Console&)>>> waits = {
      {"pause", [](Console& c) { pause(c, 5); }},
      {"pause without end", [](Console& c) { pause(c, 0); }},
      {"read_line", [](Console& c) { read_line(c, ">"); }},
  };
  for (const auto& [what, wait] : waits) {
    SCOPED_TRACE(what);
    host::FakeHost host;
    auto result = run_logic(host, [&](Console& console) {
      start_time_limits(console, 2s, std::nullopt, "idle", "time up");
      wait(console);
      while (wait_for_key(console)) {
      }
    });
    EXPECT_EQ(result.ending.kind, Kind::Idle);
    EXPECT_EQ(host.now().time_since_epoch(), 2s);
  }
}

// The keys come at 10 s without Enter, so the field is still open when the limit strikes at 10 +
// 60 = 70 s. The message must start on the next row, not behind the typed "ab".
TEST(TimeLimits, TheEndingSaysWhyOnALineOfItsOwnAndGivesTheTerminalBack) {
  host::FakeHost host;
  host.type_text("ab", 10s);
  auto result = run_logic(host, [](Console& console) {
    start_time_limits(console, 60s, std::nullopt, " gone idle", " time up");
    locate(console, 13, 1);
    read_line(console, " File Name: ");
  });
  EXPECT_EQ(result.ending.kind, Kind::Idle);
  EXPECT_EQ(host.now().time_since_epoch(), 70s);
  // The compared piece is one cell longer than the text, so the blank at its end shows that
  // nothing follows "ab"; the next check does the same for the message.
  EXPECT_EQ(host.row_text(13).substr(0, 15), " File Name: ab ");
  EXPECT_EQ(host.row_text(14).substr(0, 11), " gone idle ");
  EXPECT_EQ(host.row_text(15).find("Hit any key"), std::string::npos);  // no closing prompt
  EXPECT_EQ(host.finishes, 1);

  host::FakeHost plain(true, false);
  run_logic(plain, [](Console& console) {
    start_time_limits(console, std::nullopt, 10s, " gone idle", " time up");
    wait_for_key(console);
  });
  // Plain output has no rows to look at, so the line ends around the message are what show it
  // stands on its own line.
  EXPECT_EQ(plain.plain_output, "\r\n time up\r\n");
}

// After a fatal error the run still waits for a key at the closing prompt. That wait is under the
// idle limit as well, and the message goes on the row below the prompt.
TEST(TimeLimits, TheClosingPromptEndsOnThemToo) {
  host::FakeHost host;
  auto result = run_logic(host, [](Console& console) {
    start_time_limits(console, 60s, std::nullopt, " gone idle", " time up");
    fatal_error(console, kFileNotFound);
  });
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(host.row_text(4).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(host.row_text(5).substr(0, 11), " gone idle ");
  EXPECT_EQ(host.now().time_since_epoch(), 60s);
}

}  // namespace
}  // namespace console
