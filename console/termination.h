// What follows an ending of a run: the error report, the termination steps,
// the closing prompt and the exit code; and the break, which shows "*Break*"
// before it ends the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "console/run_record.h"
#include "host/host.h"

namespace console {

// Ctrl+Break: the key buffer emptied, "*Break*" at the cursor, the end.
[[noreturn]] void stop_on_break(Console& console);

// The report's exact bytes: line end, text, " in ", "module ", the module
// name, " at address ", code base and offset in hex, line end.
std::string error_report(int error_number, ErrorLocation location, std::string_view module_name);

// Writes bytes the way DOS's direct console output does: straight to
// standard output when it is redirected; on the console at the cursor, in the
// current colours, with CR LF moving the cursor to column 1 of the next row.
void write_console_text(Console& console, std::string_view bytes);

// A program's logic; what its start-up was handed besides the console is
// bound into it by the caller of run_program.
using ProgramLogic = std::function<void(Console&)>;

// Runs one program on `host`: the logic, then the termination steps of
// whichever ending it took, then `record` (when given) with how the run
// ended. Returns the exit code.
int run_program(host::Host& host, ProgramIdentity identity, std::vector<std::string> arguments,
                std::vector<std::string> environment, const ProgramLogic& logic, const RunRecorder& record = {});

}  // namespace console
