// Writing the caller's screen: waiting while the caller does not take the
// bytes, as a blocking write would, but not for ever. A caller who takes
// nothing for the patience the sysop gives counts as gone, and a
// terminating signal cuts the wait short.
#pragma once

#include <chrono>
#include <string_view>

namespace host {

enum class CallerWrite {
  Written,    // every byte
  Stuck,      // the patience passed without the caller taking a byte
  Signalled,  // a terminating signal or Ctrl+Break (SIGINT) came, and the
              // caller then took nothing for kPatienceAfterSignal (or the
              // patience, if shorter)
  Failed,     // the descriptor refused the bytes (the caller has gone)
};

// Once a terminating signal or a break has been noted, what is still to be
// written (the terminal's reset on the way out, "*Break*") waits this long
// at most: the run is about to end.
inline constexpr std::chrono::milliseconds kPatienceAfterSignal{1000};

// Writes all of `bytes` to `descriptor`, blocking or not, waiting at most
// `patience` since the caller last took a byte. Never spins: it sleeps in
// poll() or in the write itself, which a timer interrupts.
CallerWrite write_to_caller(int descriptor, std::string_view bytes, std::chrono::milliseconds patience);

}  // namespace host
