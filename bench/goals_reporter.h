// The console report of a bench run, followed by the goals of the
// performance work, each with its figure from this run and whether it was
// met.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class GoalsReporter : public benchmark::ConsoleReporter {
 public:
  explicit GoalsReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Result {
    double seconds = 0;  // real time per iteration
    std::map<std::string, double> counters;
  };
  std::map<std::string, Result> results_;  // by benchmark name, e.g. "bytes/typed_character"
};

}  // namespace bench
