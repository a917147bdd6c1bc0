// The endings of a run as the console services raise them: the normal end,
// a run-time error at a call site, a terminating signal, and the caller's
// time in the door running out (no key for the idle limit, the time left
// used up). The termination
// steps that follow live in console/termination.*.
#pragma once

#include "console/error_location.h"
#include "console/run_time_error.h"

namespace console {

struct Console;

// Thrown by the endings and caught by run_program alone, so that the
// termination steps run in one place and the stack unwinds on the way.
struct ProgramEnding {
  enum class Kind {
    Normal,      // the program logic came to its end
    Error,       // a run-time error: the report, then the closing prompt
    Break,       // Ctrl+Break: "*Break*", then the closing prompt
    Signal,      // SIGTERM, SIGHUP or SIGQUIT: exit code 128 + signal
    Idle,        // no key for the idle limit: its message, ended as on a hang-up
    TimeUsedUp,  // the caller's time left on the BBS ran out: its message, the same
  };
  Kind kind = Kind::Normal;
  int error_number = 0;  // a RunTimeError for Kind::Error
  ErrorLocation location{};
  int signal_number = 0;
};

[[noreturn]] inline void end_program(Console&) { throw ProgramEnding{ProgramEnding::Kind::Normal, 0, {}, 0}; }

[[noreturn]] inline void fatal_error(Console&, RunTimeError error, Where where = Where::current()) {
  throw ProgramEnding{ProgramEnding::Kind::Error, error, ErrorLocation::of(where), 0};
}

// SIGTERM, SIGHUP or SIGQUIT: files closed, terminal restored, 128 + signal.
[[noreturn]] inline void end_on_signal(Console&, int signal_number) {
  throw ProgramEnding{ProgramEnding::Kind::Signal, 0, {}, signal_number};
}

// The caller's time in the door ran out: its message (console.limits), files
// closed, terminal restored, exit code 0, no closing prompt.
[[noreturn]] inline void end_on_idle(Console&) { throw ProgramEnding{ProgramEnding::Kind::Idle, 0, {}, 0}; }
[[noreturn]] inline void end_on_time_used_up(Console&) {
  throw ProgramEnding{ProgramEnding::Kind::TimeUsedUp, 0, {}, 0};
}

}  // namespace console
