// Block reads of the request file, each under its lock when asked.
#include "tools/vordesk/file_reading.h"

#include <cerrno>

#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"

namespace vordesk {

namespace {

// The file's bytes from `start` on.
ByteSource file_bytes(host::FileSystem& files, const host::FileHandle& file, const std::string& path, std::size_t start,
                      BlockLocks locks) {
  host::SeekOutcome at = files.seek(file, static_cast<std::int64_t>(start), host::SeekFrom::Start);
  if (at.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(at.error));
  return [&files, &file, path, locks](char* data, std::size_t size) {
    if (locks == BlockLocks::EachBlock) lock_request_file(files, file, host::LockKind::Shared, path);
    host::IoOutcome got = files.read_bytes(file, reinterpret_cast<std::uint8_t*>(data), size);
    if (locks == BlockLocks::EachBlock) files.unlock_file(file);
    if (got.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(got.error));
    return got.count;
  };
}

}  // namespace

RequestLineReader request_file_lines(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                                     std::size_t start, BlockLocks locks) {
  return RequestLineReader(file_bytes(files, file, path, start, locks), start);
}

DoneLog scan_done_file(host::FileSystem& files, const std::string& path, const std::function<bool(const DoneBatch&)>& keep) {
  host::OpenOutcome opened = files.open_regular_file(path, host::FileAccess::Read);
  if (opened.error == ENOENT) return {};
  if (opened.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + open_error_text(opened.error));
  return scan_done_log(file_bytes(files, opened.handle, path, 0, BlockLocks::CallerHolds), keep);
}

}  // namespace vordesk
