// Every ending of a run: the normal end, the run-time error report, the
// break, a terminating signal; the termination steps and the exit code.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/error_location.h"
#include "host/host.h"

namespace console {

// Thrown by the endings and caught by run_program alone, so that the
// termination steps run in one place and the stack unwinds on the way.
struct ProgramEnding {
  enum class Kind { Normal, Error, Break, Signal };
  Kind kind = Kind::Normal;
  int error_number = 0;
  ErrorLocation location{};
  int signal_number = 0;
};

[[noreturn]] void end_program(Console& console);
[[noreturn]] void fatal_error(Console& console, int error_number, Where where = Where::current());
[[noreturn]] void stop_on_break(Console& console);
// SIGTERM, SIGHUP or SIGQUIT: files closed, terminal restored, 128 + signal.
[[noreturn]] void end_on_signal(Console& console, int signal_number);

// The text of a run-time error number; "Unprintable error" when it has none.
std::string_view error_text(int error_number);

// The report's exact bytes: line end, text, " in ", "module ", the module
// name, " at address ", code base and offset in hex, line end.
std::string error_report(int error_number, ErrorLocation location, std::string_view module_name);

// Writes bytes the way DOS's direct console output does: straight to
// standard output when it is redirected; on the console at the cursor, in the
// current colours, with CR LF moving the cursor to column 1 of the next row.
void write_console_text(Console& console, std::string_view bytes);

using ProgramLogic = void (*)(Console&);

// Runs one program on `host`: the logic, then the termination steps of
// whichever ending it took. Returns the exit code.
int run_program(host::Host& host, ProgramIdentity identity, std::vector<std::string> arguments,
                std::vector<std::string> environment, ProgramLogic logic);

// The main routine's whole body: the real host over this process.
int run_program_main(ProgramIdentity identity, int argc, char** argv, ProgramLogic logic);

}  // namespace console
