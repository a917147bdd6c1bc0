// The re-checks of the terminal's settings: growing intervals from the
// start, none after the watch time, from the beginning again after output.
#include "host/mode_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;

// The times (since `start`) at which checks fall due when the wait wakes
// exactly when told.
std::vector<std::chrono::milliseconds> check_times(ModeWatch& watch, terminal::TimePoint start) {
  std::vector<std::chrono::milliseconds> times;
  while (auto next = watch.next()) {
    EXPECT_FALSE(watch.due(*next - 1ms));
    EXPECT_TRUE(watch.due(*next));
    times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(*next - start));
  }
  return times;
}

TEST(ModeWatch, ChecksAtGrowingIntervalsForAFewSecondsAndAgainAfterOutput) {
  const terminal::TimePoint start{};
  ModeWatch watch;
  EXPECT_FALSE(watch.next());  // nothing to watch before it is started
  watch.restart(start);
  const std::vector<std::chrono::milliseconds> expected = {5ms, 15ms, 35ms, 75ms, 155ms, 315ms, 635ms, 1275ms, 2555ms, 3000ms};
  EXPECT_EQ(check_times(watch, start), expected);
  EXPECT_FALSE(watch.due(start + 1h));

  // Output an hour later: the same again from there.
  watch.restart(start + 1h);
  EXPECT_EQ(check_times(watch, start + 1h), expected);
}

}  // namespace
}  // namespace host
