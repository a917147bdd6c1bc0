// The request file and the done file read a block at a time through the
// doors' file system and locks, so that no command holds more of them than
// a block and a record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "host/file_system.h"
#include "tools/vordesk/done_log.h"
#include "tools/vordesk/request_lines.h"

namespace vordesk {

// Whether each block is read under a shared lock of its own, as the doors'
// reader reads (the lock is let go in between, so that a command writing
// its output never keeps callers out), or under the lock the caller holds.
enum class BlockLocks { CallerHolds, EachBlock };

// The lines of `file` from `start` (the start of a line) on.
RequestLineReader request_file_lines(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                                     std::size_t start, BlockLocks locks);

// The done file's batches that `keep` wants (see scan_done_log); an empty
// log when there is no done file yet.
DoneLog scan_done_file(host::FileSystem& files, const std::string& path, const std::function<bool(const DoneBatch&)>& keep);

}  // namespace vordesk
