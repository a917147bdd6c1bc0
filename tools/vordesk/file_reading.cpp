// Block reads of the request file, each under its lock when asked.
#include "tools/vordesk/file_reading.h"

#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/desk_files.h"

namespace vordesk {

RequestLineReader request_file_lines(host::FileSystem& files, const host::FileHandle& file, const std::string& path,
                                     std::size_t start, BlockLocks locks) {
  host::SeekOutcome at = files.seek(file, static_cast<std::int64_t>(start), host::SeekFrom::Start);
  if (at.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(at.error));
  ByteSource bytes = [&files, &file, path, locks](char* data, std::size_t size) {
    if (locks == BlockLocks::EachBlock) lock_request_file(files, file, host::LockKind::Shared, path);
    host::IoOutcome got = files.read_bytes(file, reinterpret_cast<std::uint8_t*>(data), size);
    if (locks == BlockLocks::EachBlock) files.unlock_file(file);
    if (got.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(got.error));
    return got.count;
  };
  return RequestLineReader(std::move(bytes), start);
}

}  // namespace vordesk
