// Noting the host's refusal before the run ends on it.
#include "console/file_failure.h"

#include <utility>

#include "console/console.h"
#include "console/ending.h"

namespace console {

void fail_on_host(Console& console, RunTimeError error, FileFailure failure, Where where) {
  console.files.last_failure = std::move(failure);
  fatal_error(console, error, where);
}

}  // namespace console
