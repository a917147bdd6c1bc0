// The request file read from the start for list, count and check.
#pragma once

#include <cstddef>
#include <functional>

#include "host/file_system.h"
#include "tools/vordesk/desk_paths.h"
#include "tools/vordesk/file_reading.h"
#include "tools/vordesk/request_lines.h"

namespace vordesk {

struct ScanEnd {
  std::size_t count = 0;     // requests
  std::size_t data_end = 0;  // where the doors stop reading
  std::size_t length = 0;    // every byte
};

// Every request in file order to `each`, numbered from 1, read a block at a
// time: under one shared lock for the whole scan, or under one for each
// block (for a command that writes as it reads). With `none_is_empty`, on a
// BBS where no caller has placed a request yet the list is empty (list and
// count); else that is an error.
ScanEnd scan_requests(host::FileSystem& files, const DeskPaths& paths, BlockLocks locks, bool none_is_empty,
                      const std::function<void(std::size_t, const StoredLine&)>& each);

}  // namespace vordesk
