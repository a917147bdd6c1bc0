// What the reliability tests need beyond the shared support: a whole BBS
// home for both programs, the request lines and answers they exchange, and
// what can be read of a running process from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bbs_home.h"
#include "tests/support/child_process.h"

namespace e2e::reliability {

// The shared BBS home with our own drawings of "EntrFrNL.bsv",
// "EntrFrUK.bsv" and "FileHead.bsv": a title on row 1 in white on blue,
// every other cell a blank in light grey on black.
class BbsHome : public e2e::BbsHome {
 public:
  BbsHome();
};

// The request line vorlinde writes for these answers, with its line end.
std::string request_line(std::string_view file_name, std::string_view description, std::string_view mailbox);
// What vorlinde reads from a redirected input for these answers.
std::string form_answers(std::string_view file_name, std::string_view description, std::string_view mailbox);

// Opens the request file for writing and locks it whole, as an appending
// node does (an open-file-description write lock); the descriptor, or -1.
int lock_request_file_as_another_node(const BbsHome& home);

// The processor time a running process has used so far, from /proc.
std::chrono::microseconds processor_time_of(pid_t pid);

// Whether the process is asleep waiting for an open-file-description lock
// (fcntl F_OFD_SETLKW), read from /proc.
bool asleep_waiting_for_lock(pid_t pid);

// Whether the process is asleep in a write (one its reader does not take).
bool asleep_writing(pid_t pid);
// Whether the process is asleep in poll() (waiting for input).
bool asleep_polling(pid_t pid);

// Waits until `condition` holds, checking every few milliseconds; false at
// the deadline. For conditions nothing can be polled for.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kDefaultTimeout);

}  // namespace e2e::reliability
