// Time from start to the first frame on a pseudo-terminal: from just before
// the fork until the last byte of the first frame has come out of the
// terminal. vorlinde draws the demo form; minimal_writer, a C program that
// only writes the bytes it is given, writes the same bytes. The two run in
// turns; counters: the median times `vorlinde_us` and `minimal_us`, and
// `ratio` = vorlinde / minimal.
#include "bench/startup_bench.h"

#include <benchmark/benchmark.h>

#include <exception>

#include "bench/bbs_home.h"
#include "bench/child_run.h"
#include "bench/turn_samples.h"
#include "bench/program_screens.h"

namespace bench {

namespace {

std::chrono::nanoseconds time_to_frame(const e2e::ProgramRun& run, const std::string& first_frame) {
  ChildOptions options;
  options.connection = Connection::Terminal;
  options.stop_after_bytes = first_frame.size();
  options.keep_output = true;
  ChildResult result = run_child(run, options);
  if (result.timed_out || result.output != first_frame) throw std::runtime_error("the first frame did not come as measured");
  return result.elapsed;
}

void start_to_first_frame(benchmark::State& state) {
  try {
    BbsHome home;
    std::string first_frame = measure_form(home).at(0).bytes;
    e2e::ProgramRun vorlinde;
    vorlinde.program = VORLINDE_PATH;
    vorlinde.arguments = {"2"};
    vorlinde.environment = home.environment();
    e2e::ProgramRun minimal = vorlinde;
    minimal.program = MINIMAL_WRITER_PATH;
    minimal.arguments = {first_frame};

    TurnSamples samples;
    for (auto _ : state) {
      std::chrono::nanoseconds a = time_to_frame(vorlinde, first_frame);
      std::chrono::nanoseconds b = time_to_frame(minimal, first_frame);
      samples.add("vorlinde", a);
      samples.add("minimal", b);
      state.SetIterationTime(std::chrono::duration<double>(a + b).count());
    }
    samples.put_counters(state, "vorlinde", "minimal");
    state.counters["frame_bytes"] = static_cast<double>(first_frame.size());
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

}  // namespace

void register_startup_benchmarks() {
  benchmark::RegisterBenchmark("startup", start_to_first_frame)
      ->Iterations(200)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
