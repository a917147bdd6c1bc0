// The monotonic clock every wait and every key timeout is measured on.
#pragma once

#include <chrono>

namespace terminal {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

}  // namespace terminal
