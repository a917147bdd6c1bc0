// Times of a few things measured in turns, one of each per iteration, so
// that a machine that gets busier or quieter during the run weighs on all
// alike; compared by their medians, which a few slow outliers do not move.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace bench {

class TurnSamples {
 public:
  void add(const std::string& name, std::chrono::nanoseconds time) {
    series_[name].push_back(std::chrono::duration<double>(time).count());
  }

  double median(const std::string& name) const {
    auto found = series_.find(name);
    if (found == series_.end() || found->second.empty()) return 0;
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  // A counter `<name>_us` with the median of each series, and `ratio`, the
  // median of `numerator` over that of `denominator`.
  void put_counters(benchmark::State& state, const std::string& numerator, const std::string& denominator) const {
    for (const auto& [name, values] : series_) state.counters[name + "_us"] = median(name) * 1e6;
    double below = median(denominator);
    state.counters["ratio"] = below == 0 ? 0.0 : median(numerator) / below;
  }

 private:
  std::map<std::string, std::vector<double>> series_;
};

}  // namespace bench
