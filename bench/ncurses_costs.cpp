// Running ncurses_reference and reading its counts.
#include "bench/ncurses_costs.h"

#include <sstream>
#include <stdexcept>

#include "bench/grid_file.h"
#include "bench/screen_grid.h"
#include "tests/doubles/test_directory.h"
#include "tests/support/pipe_run.h"

namespace bench {

namespace {

// One run of the reference, in the way `option` names ("" for its default).
NcursesCosts reference_run(const std::vector<terminal::Frame>& grids, const std::string& option, bool cp437) {
  // A directory for the grids and the bytes of this run.
  host::testing::TestDirectory scratch;
  std::string grids_path = scratch / "grids";
  std::string bytes_path = scratch / "bytes";
  write_grids(grids_path, grids);

  e2e::ProgramRun run;
  run.program = NCURSES_REFERENCE_PATH;
  if (!option.empty()) run.arguments.push_back(option);
  if (cp437) run.arguments.push_back("--cp437");
  run.arguments.push_back(grids_path);
  run.arguments.push_back(bytes_path);
  e2e::PipeResult result = e2e::run_with_pipes(run);
  if (!result.status || *result.status != e2e::exited_with(0)) {
    throw std::runtime_error("ncurses_reference failed: " + result.error_output);
  }

  NcursesCosts costs;
  std::istringstream lines(result.output);
  for (std::string word; lines >> word;) {
    std::size_t count = 0;
    if (word == "startup") {
      lines >> costs.startup;
    } else if (word == "setup") {
      lines >> costs.setup;
    } else if (word == "grid") {
      std::size_t index = 0;
      lines >> index >> count;
      costs.grids.push_back(count);
    }
  }
  if (costs.grids.size() != grids.size()) throw std::runtime_error("ncurses_reference: " + result.output);

  // The bytes must bring a terminal to each grid in turn.
  std::string bytes = host::testing::read_file(bytes_path);
  ReplayScreen screen(cp437);
  std::size_t at = costs.startup;
  screen.feed(std::string_view(bytes).substr(0, at));
  for (std::size_t i = 0; i < grids.size(); ++i) {
    costs.bytes.push_back(bytes.substr(at, costs.grids[i]));
    screen.feed(costs.bytes.back());
    at += costs.grids[i];
    // The ansi entry cannot hide the cursor: ncurses leaves it shown.
    terminal::Frame wanted = grids[i];
    if (cp437) wanted.cursor_visible = true;
    std::string differences = grid_differences(screen.grid(), wanted);
    if (!differences.empty()) {
      throw std::runtime_error("ncurses drew grid " + std::to_string(i + 1) + " otherwise: " + differences);
    }
  }
  costs.ways.assign(grids.size(), option.empty() ? "window background" : "default background");
  return costs;
}

}  // namespace

NcursesCosts ncurses_costs(const std::vector<terminal::Frame>& grids, bool cp437) {
  NcursesCosts best = reference_run(grids, "", cp437);
  NcursesCosts other = reference_run(grids, "--default-background", cp437);
  if (other.total_first() < best.total_first()) {
    best.startup = other.startup;
    best.setup = other.setup;
    best.grids[0] = other.grids[0];
    best.bytes[0] = other.bytes[0];
    best.ways[0] = other.ways[0];
  }
  for (std::size_t i = 1; i < grids.size(); ++i) {
    if (other.grids[i] >= best.grids[i]) continue;
    best.grids[i] = other.grids[i];
    best.bytes[i] = other.bytes[i];
    best.ways[i] = other.ways[i];
  }
  return best;
}

}  // namespace bench
