// Locks between programs: open-file-description byte-range locks on the
// whole file. They belong to the open file, as flock locks do (two openings
// in one process keep each other out; a closed handle lets go), and they are
// record locks, which NFS (lockd or NFSv4) and SMB mounts carry to the
// server, so nodes on other machines see them too. A wait for one sleeps in
// the kernel until the lock is free or a timer of this thread ends it
// (host/deadline_timer.*).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/deadline_timer.h"
#include "host/host_file.h"
#include "host/signals.h"

namespace host {

namespace {

struct flock whole_file(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;  // to the end, however far the file grows
  return range;
}

// A conflicting lock is reported as EAGAIN or EACCES; both mean "held".
bool is_held_elsewhere(int error) { return error == EAGAIN || error == EACCES; }

}  // namespace

int PosixFileSystem::lock_file(const FileHandle& handle, LockKind kind, std::chrono::milliseconds wait) {
  struct flock range = whole_file(kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
  int descriptor = handle.descriptor();
  for (;;) {
    if (fcntl(descriptor, F_OFD_SETLK, &range) == 0) return 0;
    if (errno != EINTR) break;
  }
  if (!is_held_elsewhere(errno)) return errno;
  if (wait <= std::chrono::milliseconds::zero()) return EWOULDBLOCK;

  auto deadline = std::chrono::steady_clock::now() + wait;
  DeadlineTimer timer(wait);
  if (timer.error() != 0) return timer.error();
  for (;;) {
    // A terminating signal ends the wait: the run is to end as it asks.
    if (pending_termination_signal() != 0) return EINTR;
    if (fcntl(descriptor, F_OFD_SETLKW, &range) == 0) return 0;
    if (errno != EINTR) return is_held_elsewhere(errno) ? EWOULDBLOCK : errno;
    // The deadline's signal, or one the program notes (a break or a resize:
    // acted on after the file operation, the wait going on till its end).
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return EWOULDBLOCK;
    timer.restart(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
  }
}

int PosixFileSystem::unlock_file(const FileHandle& handle) {
  struct flock range = whole_file(F_UNLCK);
  while (fcntl(handle.descriptor(), F_OFD_SETLK, &range) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace host
