// What the end-to-end tests of vordesk share: the built vordesk (or its
// build with fault points) run on a BBS home through pipes, requests placed
// by the real vorlinde, and the two files read back as vordesk's own
// readers read them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/reliability_support.h"
#include "tests/support/child_process.h"
#include "tests/support/pipe_run.h"
#include "tools/vordesk/done_log.h"

namespace e2e::desk {

using reliability::BbsHome;

struct DeskResult {
  std::optional<ExitStatus> status;  // none: still running at the deadline
  std::string out;
  std::string err;
};

// vordesk with `arguments` on `home` (RA names it), extra NAME=value
// entries in its environment, with `faults` applied.
DeskResult run_desk(const BbsHome& home, std::vector<std::string> arguments, std::vector<std::string> variables = {},
                    const char* program = VORDESK_PATH, const Faults& faults = {});

// vordesk watch running on `home`, its output and error output taken in as
// they come, so that a test can wait for a report or for the note that it
// has begun to watch.
class RunningWatch {
 public:
  RunningWatch(const BbsHome& home, std::vector<std::string> arguments);
  RunningWatch(const RunningWatch&) = delete;
  RunningWatch& operator=(const RunningWatch&) = delete;

  // Takes in output until standard output (or error output) holds `text`;
  // false at the deadline or when it has ended.
  bool wait_for_output(const std::string& text);
  bool wait_for_error_output(const std::string& text);
  // Waits until it says that it watches: requests placed from then on are reported.
  bool wait_until_watching() { return wait_for_error_output("vordesk: watching "); }
  const std::string& output() const { return output_; }
  const std::string& error_output() const { return error_output_; }
  bool running() const { return !child_.ended(); }
  pid_t pid() const { return child_.pid(); }

 private:
  bool wait_for(const std::string& text, const std::string& in);
  bool take_output(std::chrono::steady_clock::time_point deadline);

  ChildProcess child_;
  std::string output_;
  std::string error_output_;
};

// A whole-file lock on the request file as another program holds it: the
// doors' kind (an open file description's), shared or exclusive.
class HeldLock {
 public:
  HeldLock(const std::string& path, bool exclusive);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Takes the lock, waiting while another program holds a conflicting one.
  bool lock();
  bool unlock();
  // Appends `bytes` at the end of the file, in one write.
  bool append(const std::string& bytes);

 private:
  int descriptor_;
  bool exclusive_;
};

// vorlinde places this request through pipes, as on a BBS node; true when
// it ended well.
bool place_request(const BbsHome& home, const std::string& file_name, const std::string& description,
                   const std::string& mailbox);

// The request file's lines as stored (without their line ends).
std::vector<std::string> request_lines(const BbsHome& home);
// The done file's batches; none recorded when it does not exist.
vordesk::DoneLog done_log(const BbsHome& home);

}  // namespace e2e::desk
