// The bench: every benchmark in one run, the goals judged at the end.
// Google Benchmark's own flags apply (--benchmark_filter=bytes/, ...,
// --benchmark_out=results.json).
#include <signal.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/append_bench.h"
#include "bench/byte_cost_bench.h"
#include "bench/desk_bench.h"
#include "bench/goals_reporter.h"
#include "bench/listing_bench.h"
#include "bench/startup_bench.h"

int main(int argc, char** argv) {
  // A child that stops reading its input must not end the bench.
  signal(SIGPIPE, SIG_IGN);
  bench::register_byte_cost_benchmarks();
  bench::register_startup_benchmarks();
  bench::register_append_benchmarks();
  bench::register_listing_benchmarks();
  bench::register_desk_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::GoalsReporter reporter(isatty(STDOUT_FILENO) == 1 ? benchmark::ConsoleReporter::OO_ColorTabular
                                                           : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
