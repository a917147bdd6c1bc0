// vordesk on a request file of 10^6 requests (65 MB), through pipes, its
// output drained:
//   desk/list, desk/count: the whole run;
//   desk/done: `done` of the first, the middle and the last request, the
//     file put back between runs (untimed). Meanwhile a prober takes the
//     appenders' exclusive lock over and over, as a caller placing a request
//     would, and keeps its longest wait: how long done kept callers out.
// Counters: `peak_kib`, the child's peak resident size (ru_maxrss from
// wait4), the largest of the runs; for done `lock_ms`, the longest wait of
// the prober over all runs.
#include "bench/desk_bench.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_run.h"
#include "tests/doubles/test_directory.h"

namespace bench {

namespace {

constexpr int kRequests = 1'000'000;

std::string numbered_requests() {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kRequests) * 65);
  char line[96];
  for (int n = 1; n <= kRequests; ++n) {
    int length = std::snprintf(line, sizeof line, "Caller%07d - FILE%07d.ZIP -> a description of the request\r\n", n, n);
    bytes.append(line, static_cast<std::size_t>(length));
  }
  return bytes;
}

// Takes and lets go of the exclusive lock on the whole file as an appender
// does, a millisecond apart, until stopped; the longest wait for it.
class LockProber {
 public:
  explicit LockProber(const std::string& path) : file_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (file_ < 0) throw std::runtime_error("the request file cannot be opened for the prober");
    thread_ = std::thread([this] { probe(); });
  }
  ~LockProber() {
    stop();
    close(file_);
  }
  std::chrono::nanoseconds stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    return longest_;
  }

 private:
  void probe() {
    while (!stopping_) {
      flock whole{};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      auto asked = std::chrono::steady_clock::now();
      if (fcntl(file_, F_OFD_SETLKW, &whole) != 0) continue;
      longest_ = std::max(longest_, std::chrono::steady_clock::now() - asked);
      whole.l_type = F_UNLCK;
      fcntl(file_, F_OFD_SETLK, &whole);
      timespec pause{0, 1'000'000};
      nanosleep(&pause, nullptr);
    }
  }

  int file_;
  std::atomic<bool> stopping_{false};
  std::chrono::nanoseconds longest_{};
  std::thread thread_;
};

ChildResult run_vordesk(const host::testing::TestDirectory& home, std::vector<std::string> arguments) {
  e2e::ProgramRun run;
  run.program = VORDESK_PATH;
  run.arguments = {"--home", home.path()};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  ChildOptions options;
  options.connection = Connection::Pipes;
  ChildResult result = run_child(run, options);
  if (result.timed_out || result.status != e2e::exited_with(0)) throw std::runtime_error("vordesk failed");
  return result;
}

void whole_run(benchmark::State& state, std::vector<std::string> arguments) {
  try {
    host::testing::TestDirectory home;
    host::testing::write_file(home / "FILEREQ.BBS", numbered_requests());
    long peak = 0;
    for (auto _ : state) {
      ChildResult result = run_vordesk(home, arguments);
      state.SetIterationTime(std::chrono::duration<double>(result.elapsed).count());
      peak = std::max(peak, result.peak_resident_kib);
    }
    state.counters["peak_kib"] = static_cast<double>(peak);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void done_of_three(benchmark::State& state) {
  try {
    host::testing::TestDirectory home;
    // Kept in a file: held by the bench, its pages would count in the
    // child's peak, which ru_maxrss takes from before the exec on.
    host::testing::TestDirectory original;
    host::testing::write_file(original / "FILEREQ.BBS", numbered_requests());
    long peak = 0;
    std::chrono::nanoseconds lock{};
    for (auto _ : state) {
      state.PauseTiming();
      std::filesystem::copy_file(original / "FILEREQ.BBS", home / "FILEREQ.BBS",
                                 std::filesystem::copy_options::overwrite_existing);
      std::remove((home / "FILEREQ.DONE").c_str());
      state.ResumeTiming();
      LockProber prober(home / "FILEREQ.BBS");
      ChildResult result = run_vordesk(home, {"done", "1", std::to_string(kRequests / 2), std::to_string(kRequests)});
      lock = std::max(lock, prober.stop());
      state.SetIterationTime(std::chrono::duration<double>(result.elapsed).count());
      peak = std::max(peak, result.peak_resident_kib);
    }
    state.counters["peak_kib"] = static_cast<double>(peak);
    state.counters["lock_ms"] = std::chrono::duration<double, std::milli>(lock).count();
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

}  // namespace

void register_desk_benchmarks() {
  benchmark::RegisterBenchmark("desk/list", [](benchmark::State& state) { whole_run(state, {"list"}); })
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("desk/count", [](benchmark::State& state) { whole_run(state, {"count"}); })
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("desk/done", done_of_three)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace bench
