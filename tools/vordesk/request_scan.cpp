// Reading the request file from its start, a block at a time.
#include "tools/vordesk/request_scan.h"

#include "tools/vordesk/desk_files.h"

namespace vordesk {

ScanEnd scan_requests(host::FileSystem& files, const DeskPaths& paths, BlockLocks locks, bool none_is_empty,
                      const std::function<void(std::size_t, const StoredLine&)>& each) {
  std::optional<host::FileHandle> file;
  if (none_is_empty) {
    file = open_request_file_if_any(files, paths.request_file, host::FileAccess::Read);
  } else {
    file = open_request_file(files, paths.request_file, host::FileAccess::Read);
  }
  ScanEnd end;
  if (!file) return end;
  if (locks == BlockLocks::CallerHolds) lock_request_file(files, *file, host::LockKind::Shared, paths.request_file);
  RequestLineReader reader = request_file_lines(files, *file, paths.request_file, 0, locks);
  StoredLine line;
  while (reader.next(line)) each(++end.count, line);
  end.data_end = reader.data_end();
  end.length = reader.length();
  return end;
}

}  // namespace vordesk
