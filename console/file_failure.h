// The last file operation the host refused in a run: the host path and the
// host's error number, which the run-time error report does not show. Kept
// for whoever records how runs end; the console only notes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/error_location.h"
#include "console/run_time_error.h"

namespace console {

struct Console;

struct FileFailure {
  std::string_view operation;  // "open", "create", "stat", "lock", "read", "write", "seek", "sync", "close"
  std::string path;            // the host path
  int host_error = 0;          // errno; 0 for a write that stopped short without one
};

// Notes `failure` as the run's last and ends the run with `error`.
[[noreturn]] void fail_on_host(Console& console, RunTimeError error, FileFailure failure, Where where);

}  // namespace console
