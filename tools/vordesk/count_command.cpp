// vordesk count: how many requests there are.
#include "tools/vordesk/command_table.h"
#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/take_off.h"
#include "tools/vordesk/request_scan.h"

namespace vordesk {

int count_command(const DeskRun& run) {
  run.note(finish_interrupted_done(run.files, run.paths));
  run.out << scan_requests(run.files, run.paths, BlockLocks::CallerHolds, true, [](std::size_t, const StoredLine&) {}).count
          << "\n";
  return kSuccess;
}

}  // namespace vordesk
