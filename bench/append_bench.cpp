// One vorlinde append to a request file of 1 GiB next to one to a file of
// 1 KiB, in turns. The files end in whole request lines, where the append
// looks for a Ctrl-Z; the big ones are sparse, a hole before their last 4 KiB.
// A file of exactly 1 GiB ends on a block boundary, so each append to it
// also takes a new block, which one of 1 KiB never does; a third file of
// 1 GiB + 1 KiB, whose end lies in a block as the small file's does, shows
// what the size alone costs.
//
// append/run: a whole vorlinde run in plain mode that places one request,
//   start to exit; the pause after the message ends at once, since the input
//   has run out. What a caller waits for.
// append/call: append_request alone, in-process (open, lock, search the
//   tail for Ctrl-Z, write, sync, close). What the request file costs.
// Counters: the median times `gib_us`, `gib_kib_us` (1 GiB + 1 KiB) and
// `kib_us`; `ratio` = gib / kib.
// The request files are cut back to their sizes between appends, untimed.
#include "bench/append_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "bench/bbs_home.h"
#include "bench/child_run.h"
#include "bench/turn_samples.h"
#include "bbs/request_file.h"
#include "console/console.h"
#include "console/termination.h"
#include "tests/doubles/fake_host.h"

namespace bench {

namespace {

constexpr std::int64_t kKibibyte = 1024;
constexpr std::int64_t kGibibyte = 1024 * 1024 * 1024;

const bbs::RequestEntry kEntry{"FILES.ZIP", "The weekly upload", "Caller 00001"};

// One way of appending to the request file in a BBS home; gives the time it took.
using Append = std::function<std::chrono::nanoseconds(const BbsHome&)>;

std::int64_t appended_size() { return static_cast<std::int64_t>(bbs::request_line(kEntry).size()) + 2; }

std::chrono::nanoseconds whole_run(const BbsHome& home) {
  e2e::ProgramRun run;
  run.program = VORLINDE_PATH;
  run.arguments = {"2"};
  run.environment = home.environment();
  ChildOptions options;
  options.connection = Connection::Pipes;
  options.input = kEntry.file_name + "\r" + kEntry.description + "\r" + kEntry.mailbox + "\r";
  ChildResult result = run_child(run, options);
  if (result.timed_out || result.status != e2e::exited_with(0)) throw std::runtime_error("vorlinde failed");
  return result.elapsed;
}

std::chrono::nanoseconds call(const BbsHome& home) {
  host::FakeHost fake;
  console::Console console(fake, console::ProgramIdentity{"VORLINDE", "bench"}, {}, {});
  std::string directory = home.path() + "/";
  auto started = std::chrono::steady_clock::now();
  try {
    bbs::append_request(console, directory, kEntry);
  } catch (const console::ProgramEnding& ending) {
    throw std::runtime_error("append_request ended with error " + std::to_string(ending.error_number));
  }
  return std::chrono::steady_clock::now() - started;
}

// Appends once and puts the file back as it was.
std::chrono::nanoseconds append_and_undo(const Append& append, const BbsHome& home, std::int64_t size) {
  std::chrono::nanoseconds time = append(home);
  if (home.request_file_size() != size + appended_size()) throw std::runtime_error("the request was not appended");
  home.truncate_requests(size);
  return time;
}

struct RequestFile {
  const char* name;
  std::int64_t size;
};

constexpr RequestFile kFiles[] = {
    {"gib", kGibibyte},
    {"gib_kib", kGibibyte + kKibibyte},
    {"kib", kKibibyte},
};

void huge_next_to_small(benchmark::State& state, const Append& append) {
  try {
    std::vector<std::unique_ptr<BbsHome>> homes;
    for (const RequestFile& file : kFiles) {
      homes.push_back(std::make_unique<BbsHome>());
      homes.back()->write_sparse_requests(file.size);
    }
    TurnSamples samples;
    for (auto _ : state) {
      std::chrono::nanoseconds all{};
      for (std::size_t i = 0; i < homes.size(); ++i) {
        std::chrono::nanoseconds time = append_and_undo(append, *homes[i], kFiles[i].size);
        samples.add(kFiles[i].name, time);
        all += time;
      }
      state.SetIterationTime(std::chrono::duration<double>(all).count());
    }
    samples.put_counters(state, "gib", "kib");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

}  // namespace

void register_append_benchmarks() {
  benchmark::RegisterBenchmark("append/run", [](benchmark::State& state) { huge_next_to_small(state, whole_run); })
      ->Iterations(40)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("append/call", [](benchmark::State& state) { huge_next_to_small(state, call); })
      ->Iterations(200)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace bench
