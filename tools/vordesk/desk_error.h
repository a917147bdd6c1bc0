// What ends a vordesk run early: a sentence for the sysop, which says what
// state the files are in, and the exit status that tells a script what kind
// of failure it was.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vordesk {

enum ExitStatus : int {
  kSuccess = 0,
  kNotWhole = 1,        // check: the request file is not whole
  kUsageError = 2,      // the command line is wrong; nothing was done
  kCannotRead = 3,      // no home directory, or the request file is unreadable, locked or not a regular file
  kCannotWrite = 4,     // the done file or the request file could not be written
  kOutOfMemory = 5,     // the run ran out of memory; the next run finishes what it left
};

class DeskError : public std::runtime_error {
 public:
  DeskError(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

  // The same error with what the files now hold (", nothing was changed")
  // added; an error that says it already is kept as it is, so the step
  // nearest the failure has the word.
  DeskError in_state(std::string_view state) const;
  bool tells_state() const { return tells_state_; }

 private:
  ExitStatus status_;
  bool tells_state_ = false;
};

// What the files hold when a run stops before it changed any of them.
inline constexpr std::string_view kNothingChanged = "nothing was changed";

// Runs `step`; an error from it that does not tell the files' state yet is
// told with `state`.
template <typename Step>
auto stating(std::string_view state, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const DeskError& error) {
    throw error.in_state(state);
  }
}

// "Permission denied" and the like, for an errno value.
std::string host_error_text(int error);
// The same for an open or a creation in the home, where a name may have
// been planted: a link, a FIFO or a file that appeared meanwhile are told
// as what they are.
std::string open_error_text(int error);

}  // namespace vordesk
