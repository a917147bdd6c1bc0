// How one run ended, as the console saw it, for a record of runs kept above
// the console (the sysop's log): the console gives the facts, the record's
// keeper their words.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/ending.h"
#include "console/file_failure.h"

namespace console {

struct RunRecord {
  ProgramEnding ending;  // the ending the termination steps finished with
  int exit_code = 0;
  // A wait for a key ended the run because the input had run out
  // (redirected input at its end, or the caller's line dropped).
  bool input_ended = false;
  // The last error report the caller was shown; empty when none was. It
  // stays when a signal or a time limit then cut the closing prompt short.
  std::string error_report;
  // The host's refusal behind the last file error, when one was behind it.
  std::optional<FileFailure> file_failure;
  // What the program's own logic said it did (Console::result_for_record).
  std::string program_result;
};

// Called once a run, after the termination steps, before run_program returns.
using RunRecorder = std::function<void(const RunRecord& record)>;

}  // namespace console
