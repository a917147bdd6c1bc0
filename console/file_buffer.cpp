// The file buffer and the undo of a failed append.
#include "console/file_buffer.h"

#include <algorithm>

#include "console/ending.h"
#include "console/file_errors.h"
#include "console/file_failure.h"

namespace console {

namespace {

// Puts the file back to its length and bytes from before the append. Best
// effort: the error that brought us here is what gets reported.
void undo_append(host::FileSystem& disk, OpenFile& file) {
  if (file.device || !file.written) return;
  disk.truncate_file(file.handle, file.original_length);
  disk.write_bytes_at(file.handle, file.overwritten.data(), static_cast<std::size_t>(file.overwritten_count),
                      file.write_start);
}

}  // namespace

OpenFile& numbered_file(Console& console, int number, Where where) {
  auto found = console.files.open.find(number);
  if (found == console.files.open.end()) fatal_error(console, kBadFileNameOrNumber, where);
  return *found->second;
}

std::optional<std::uint8_t> read_byte(Console& console, OpenFile& file, Where where) {
  if (!file.data_remains) return std::nullopt;
  if (file.position == file.count) {
    // A character device is read one byte at a time, so that nothing is
    // taken from it before it is asked for.
    std::size_t wanted = file.device ? 1 : kFileBufferSize;
    if (file.locks_each_read) {
      // An append in progress on another node is waited for, so what is read
      // holds only whole lines.
      if (int error = console.host.files().lock_file(file.handle, host::LockKind::Shared, console.files.lock_wait); error != 0) {
        fail_on_host(console, run_time_error_for(FileOperation::Read, error), {"lock", file.host_path, error}, where);
      }
    }
    host::IoOutcome got = console.host.files().read_bytes(file.handle, file.buffer.data(), wanted);
    if (file.locks_each_read) console.host.files().unlock_file(file.handle);
    if (got.error != 0) {
      fail_on_host(console, run_time_error_for(FileOperation::Read, got.error, file.device),
                   {"read", file.host_path, got.error}, where);
    }
    file.count = static_cast<int>(got.count);
    file.position = 0;
    if (got.count == 0) {
      file.data_remains = false;
      return std::nullopt;
    }
  }
  std::uint8_t byte = file.buffer[static_cast<std::size_t>(file.position++)];
  if (byte == kEndOfData && !file.device) {
    put_back(file);
    file.data_remains = false;
    return std::nullopt;
  }
  return byte;
}

void store_line(Console& console, OpenFile& file, std::string_view bytes, Where where) {
  if (file.device) {
    for (char byte : bytes) {
      file.buffer[0] = static_cast<std::uint8_t>(byte);
      file.position = 1;
      write_out(console, file, where);
    }
    return;
  }
  if (file.position >= kFileBufferSize) write_out(console, file, where);
  std::size_t end = static_cast<std::size_t>(file.position) + bytes.size();
  if (file.buffer.size() < end) file.buffer.resize(end);
  std::copy(bytes.begin(), bytes.end(), file.buffer.begin() + file.position);
  file.position = static_cast<int>(end);
}

void write_out(Console& console, OpenFile& file, Where where) {
  if (file.position == 0) return;
  auto size = static_cast<std::size_t>(file.position);
  file.written = true;
  host::IoOutcome put = console.host.files().write_bytes(file.handle, file.buffer.data(), size);
  if (put.error == 0 && put.count == size) {
    file.position = 0;
    return;
  }
  RunTimeError error = put.error != 0 ? run_time_error_for(FileOperation::Write, put.error, file.device)
                             : (file.device ? kDeviceIoError : kDiskFull);
  console.files.last_failure = FileFailure{"write", file.host_path, put.error};
  abandon_file(console, file, error, where);
}

void abandon_file(Console& console, OpenFile& file, RunTimeError error, Where where) {
  undo_append(console.host.files(), file);
  int number = file.number;
  console.files.open.erase(number);  // closes the handle, which lets go of its lock
  fatal_error(console, error, where);
}

}  // namespace console
