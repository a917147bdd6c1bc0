// Collecting each benchmark's time and counters, and judging the goals.
#include "bench/goals_reporter.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

namespace {

using Results = std::map<std::string, double>;  // "name:counter" and "name:seconds"

struct Verdict {
  std::string figure;
  bool met = false;
};

struct Goal {
  const char* text;
  std::function<std::optional<Verdict>(const std::function<std::optional<double>(const std::string&)>&)> judge;
};

using Lookup = std::function<std::optional<double>(const std::string&)>;

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// ours <= `limit` x ncurses, for the screen with and (where counted) without start-up.
Goal against_ncurses(const char* text, std::string name, double limit = 0.9) {
  return Goal{text, [name, limit](const Lookup& get) -> std::optional<Verdict> {
                auto ours = get(name + ":bytes");
                auto theirs = get(name + ":ncurses");
                if (!ours || !theirs || *theirs == 0) return std::nullopt;
                double ratio = *ours / *theirs;
                Verdict verdict{format("%.0f bytes, ncurses %.0f: %.3f x", *ours, *theirs, ratio), ratio <= limit};
                if (auto screen = get(name + ":bytes_screen"), screen_theirs = get(name + ":ncurses_screen");
                    screen && screen_theirs && *screen_theirs != 0) {
                  double screen_ratio = *screen / *screen_theirs;
                  verdict.figure += format("; without start-up %.0f / %.0f: %.3f x", *screen, *screen_theirs, screen_ratio);
                  verdict.met = verdict.met && screen_ratio <= limit;
                }
                return verdict;
              }};
}

Goal one_byte(const char* text, std::string name) {
  return Goal{text, [name](const Lookup& get) -> std::optional<Verdict> {
                auto bytes = get(name + ":bytes");
                if (!bytes) return std::nullopt;
                return Verdict{format("%.0f bytes", *bytes), *bytes <= 1};
              }};
}

// The scroll's bytes below the row's bytes (`row`: how they are counted) plus 16.
Goal scroll_goal(const char* text, std::string row) {
  return Goal{text, [row](const Lookup& get) -> std::optional<Verdict> {
                auto bytes = get("bytes/print_window_scroll:bytes");
                auto row_bytes = get("bytes/print_window_scroll:" + row);
                if (!bytes || !row_bytes) return std::nullopt;
                return Verdict{format("%.0f bytes, row %.0f: limit below %.0f", *bytes, *row_bytes, *row_bytes + 16),
                               *bytes < *row_bytes + 16};
              }};
}

// The peak resident size of the 10^3 and 10^6 line runs: within 10% and under 4 MiB.
Goal memory(const char* text, std::string connection) {
  return Goal{text, [connection](const Lookup& get) -> std::optional<Verdict> {
                auto small = get("listing/" + connection + "/1000:peak_kib");
                auto large = get("listing/" + connection + "/1000000:peak_kib");
                if (!small || !large) return std::nullopt;
                double growth = *large / *small;
                return Verdict{format("%.0f KiB and %.0f KiB: %.3f x", *small, *large, growth),
                               growth <= 1.1 && growth >= 1 / 1.1 && *small < 4096 && *large < 4096};
              }};
}

// The median time `slow` within `limit` x the median time `fast`, both
// counters of the paired benchmark `name`.
Goal time_ratio(const char* text, std::string name, std::string slow, std::string fast, double limit) {
  return Goal{text, [=](const Lookup& get) -> std::optional<Verdict> {
                auto a = get(name + ":" + slow + "_us");
                auto b = get(name + ":" + fast + "_us");
                if (!a || !b || *b == 0) return std::nullopt;
                return Verdict{format("medians %.0f us and %.0f us: %.3f x", *a, *b, *a / *b), *a / *b <= limit};
              }};
}

// A counter of one benchmark at most `limit`; `unit` names it in the figure.
Goal at_most(const char* text, std::string key, double limit, const char* unit) {
  return Goal{text, [=](const Lookup& get) -> std::optional<Verdict> {
                auto value = get(key);
                if (!value) return std::nullopt;
                return Verdict{format("%.0f ", *value) + unit, *value <= limit};
              }};
}

std::vector<Goal> goals() {
  return {
      against_ncurses("form's first frame <= 0.85 x ncurses (UTF-8 xterm)", "bytes/form_first_frame", 0.85),
      against_ncurses("listing, first page <= 0.85 x ncurses (UTF-8 xterm)", "bytes/listing_first_page", 0.85),
      against_ncurses("form's first frame <= 0.85 x ncurses (CP437, REP allowed)", "bytes/cp437_rep/form_first_frame",
                      0.85),
      against_ncurses("listing, first page <= 0.85 x ncurses (CP437, REP allowed)",
                      "bytes/cp437_rep/listing_first_page", 0.85),
      against_ncurses("form's first frame <= 1.0 x ncurses (CP437, ANSI-BBS set)", "bytes/cp437/form_first_frame", 1.0),
      against_ncurses("listing, first page <= 1.0 x ncurses (CP437, ANSI-BBS set)", "bytes/cp437/listing_first_page",
                      1.0),
      against_ncurses("typed character <= 0.9 x ncurses", "bytes/typed_character"),
      against_ncurses("listing, next page <= 0.9 x ncurses", "bytes/listing_next_page"),
      against_ncurses("scroll of the print window <= 0.9 x ncurses", "bytes/print_window_scroll"),
      one_byte("typed character at the end of a field = 1 byte (UTF-8 xterm)", "bytes/typed_character"),
      one_byte("typed character at the end of a field = 1 byte (CP437, ANSI-BBS set)", "bytes/cp437/typed_character"),
      one_byte("typed character at the end of a field = 1 byte (CP437, REP allowed)",
               "bytes/cp437_rep/typed_character"),
      scroll_goal("scroll of one row < what drawing its new row costs + 16", "row_drawn"),
      scroll_goal("scroll of one row < the glyph bytes of its new row + 16", "row_glyphs"),
      memory("vorlesk peak memory, 10^3 vs 10^6 lines, pipes: within 10%, < 4 MiB", "pipes"),
      memory("vorlesk peak memory, 10^3 vs 10^6 lines, terminal: within 10%, < 4 MiB", "terminal"),
      time_ratio("vorlinde run appending to 1 GiB <= 1.1 x to 1 KiB", "append/run", "gib", "kib", 1.1),
      time_ratio("vorlinde run appending to 1 GiB + 1 KiB <= 1.1 x to 1 KiB", "append/run", "gib_kib", "kib", 1.1),
      time_ratio("append_request to 1 GiB <= 1.1 x to 1 KiB", "append/call", "gib", "kib", 1.1),
      time_ratio("append_request to 1 GiB + 1 KiB <= 1.1 x to 1 KiB", "append/call", "gib_kib", "kib", 1.1),
      time_ratio("start to first frame <= 3 x the minimal C program", "startup", "vorlinde", "minimal", 3),
      at_most("vordesk list, 10^6 requests: peak memory <= 8 MiB", "desk/list:peak_kib", 8192, "KiB"),
      at_most("vordesk done of three, 10^6 requests: peak memory <= 8 MiB", "desk/done:peak_kib", 8192, "KiB"),
      at_most("vordesk done of three, 10^6 requests: callers kept out < 1 s", "desk/done:lock_ms", 999, "ms"),
  };
}

double seconds_per_iteration(const benchmark::BenchmarkReporter::Run& run) {
  if (run.iterations == 0) return 0;
  return run.real_accumulated_time / static_cast<double>(run.iterations);
}

}  // namespace

void GoalsReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    Result& result = results_[run.run_name.function_name];
    result.seconds = seconds_per_iteration(run);
    for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
  }
}

void GoalsReporter::Finalize() {
  ConsoleReporter::Finalize();
  Lookup get = [this](const std::string& key) -> std::optional<double> {
    std::size_t colon = key.rfind(':');
    auto found = results_.find(key.substr(0, colon));
    if (found == results_.end()) return std::nullopt;
    std::string what = key.substr(colon + 1);
    if (what == "seconds") return found->second.seconds;
    auto counter = found->second.counters.find(what);
    if (counter == found->second.counters.end()) return std::nullopt;
    return counter->second;
  };
  std::FILE* out = stdout;
  std::fprintf(out, "\nGoals\n");
  for (const Goal& goal : goals()) {
    std::optional<Verdict> verdict = goal.judge(get);
    if (!verdict) {
      std::fprintf(out, "  not measured  %s\n", goal.text);
    } else {
      std::fprintf(out, "  %-12s  %s\n                %s\n", verdict->met ? "met" : "MISSED", goal.text,
                   verdict->figure.c_str());
    }
  }
  std::fflush(out);
}

}  // namespace bench
