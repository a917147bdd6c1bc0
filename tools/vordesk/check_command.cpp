// vordesk check: whether the request file is whole, and what an interrupted
// done left.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/file_check.h"
#include "tools/vordesk/file_reading.h"
#include "tools/vordesk/request_scan.h"

namespace vordesk {

namespace {

constexpr std::size_t kLongestProblemList = 100;

std::string place_of(const FileProblem& problem) {
  if (problem.line == 0) return "byte " + std::to_string(problem.byte);
  return "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + " (byte " +
         std::to_string(problem.byte) + ")";
}

// A batch of the done file that was not carried out, and the numbers on the
// list of its lines, each line matched once.
struct StillListed {
  const DoneBatch* batch;
  std::vector<bool> matched;
  std::string numbers;

  void match(std::size_t number, const StoredLine& line) {
    for (std::size_t index = 0; index < batch->requests.size(); ++index) {
      if (matched[index] || batch->requests[index].stored != line.stored) continue;
      matched[index] = true;
      numbers += (numbers.empty() ? "" : " ") + std::to_string(number);
      return;
    }
  }
};

}  // namespace

int check_command(const DeskRun& run) {
  host::FileSystem& files = run.files;
  const DeskPaths& paths = run.paths;
  std::ostream& out = run.out;
  const std::string& name = paths.request_file;
  bool journal = own_file_exists(files, paths.journal);
  DoneLog log = scan_done_file(files, paths.done_file, [](const DoneBatch& batch) { return !batch.ended; });
  std::vector<StillListed> still_listed;
  for (const DoneBatch& batch : log.batches) {
    // Told only while its requests are still on the list.
    if (!journal) still_listed.push_back({&batch, std::vector<bool>(batch.requests.size(), false), ""});
  }
  // Written once the scan has let go of the lock: output that blocks keeps no caller out.
  std::size_t problems = 0;
  std::vector<FileProblem> shown;
  auto found = [&](const FileProblem& problem) {
    if (++problems <= kLongestProblemList) shown.push_back(problem);
  };
  ScanEnd end = scan_requests(files, paths, BlockLocks::CallerHolds, false, [&](std::size_t number, const StoredLine& line) {
    check_request_line(number, line, found);
    for (StillListed& batch : still_listed) batch.match(number, line);
  });
  if (std::optional<FileProblem> mark = check_data_end(end.data_end, end.length)) found(*mark);
  for (const FileProblem& problem : shown) out << name << ": " << place_of(problem) << ": " << problem.what << "\n";
  if (problems > kLongestProblemList) {
    out << name << ": and " << problems - kLongestProblemList << " more problems\n";
  }
  bool whole = problems == 0;
  if (journal) {
    out << name << ": a done was interrupted while it rewrote the file; any vordesk command but check finishes it "
        << "(the journal " << paths.journal << " holds what is needed)\n";
    whole = false;
  }
  for (const StillListed& batch : still_listed) {
    if (batch.numbers.empty()) continue;
    out << paths.done_file << ": the done of " << batch.batch->time << " was interrupted before it changed the request "
        << "file: its requests are in the done file and still on the list as " << batch.numbers << "\n";
  }
  if (log.damage) out << paths.done_file << ": " << *log.damage << "\n";
  if (whole) out << name << ": whole, " << end.count << " requests\n";
  return whole ? kSuccess : kNotWhole;
}

}  // namespace vordesk
