// Opening, measuring and closing text files: names to host files, the
// locks that keep several nodes apart, the append search, the last
// write-out at close.
#include "console/files.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "console/ending.h"
#include "console/file_buffer.h"
#include "console/file_errors.h"
#include "console/file_failure.h"
#include "console/file_names.h"

namespace console {

namespace {

constexpr int kLastFileNumber = 255;

// A missing file is "File not found" when its directory exists, else "Path
// not found"; every other host error goes by the table.
RunTimeError open_error(host::FileSystem& disk, FileOperation operation, int host_error, const std::string& path) {
  if (host_error == ENOENT) return disk.is_directory(host::parent_of(path)) ? kFileNotFound : kPathNotFound;
  return run_time_error_for(operation, host_error);
}

host::FileHandle open_for_input(Console& console, const std::string& path, Where where) {
  host::FileSystem& disk = console.host.files();
  host::OpenOutcome opened = disk.open_existing(path, host::FileAccess::Read);
  if (opened.error != 0) {
    fail_on_host(console, open_error(disk, FileOperation::OpenInput, opened.error, path), {"open", path, opened.error},
                 where);
  }
  return std::move(opened.handle);
}

host::FileHandle open_for_append(Console& console, const std::string& path, Where where) {
  host::FileSystem& disk = console.host.files();
  host::OpenOutcome opened = disk.open_existing(path, host::FileAccess::ReadWrite);
  if (opened.error == 0) return std::move(opened.handle);
  // A file that could be opened for writing only would not do either:
  // appending must read the file's tail.
  FileFailure refused{"open", path, opened.error};
  if (opened.error == EACCES || opened.error == EPERM) fail_on_host(console, kPathFileAccessError, refused, where);
  if (opened.error != ENOENT) fail_on_host(console, open_error(disk, FileOperation::OpenAppend, opened.error, path), refused, where);
  if (!disk.is_directory(host::parent_of(path))) fail_on_host(console, kPathNotFound, refused, where);
  host::OpenOutcome created = disk.create_file(path);
  if (created.error != 0) {
    fail_on_host(console, run_time_error_for(FileOperation::Create, created.error), {"create", path, created.error},
                 where);
  }
  return std::move(created.handle);
}

// The append search: writing starts at the first Ctrl-Z within the last 128
// bytes, else at the end. What lies from there to the end is kept, so that
// an append that fails can be undone.
void start_append(Console& console, OpenFile& file, Where where) {
  auto fail = [&](std::string_view operation, int host_error) {
    fail_on_host(console, run_time_error_for(FileOperation::OpenAppend, host_error),
                 {operation, file.host_path, host_error}, where);
  };
  host::FileSystem& disk = console.host.files();
  host::SeekOutcome end = disk.seek(file.handle, 0, host::SeekFrom::End);
  if (end.error != 0) fail("seek", end.error);
  std::int64_t length = end.position;
  std::int64_t window_start = std::max<std::int64_t>(0, length - kAppendWindow);
  // One byte more is read in front of the window: the byte before the
  // append point when the Ctrl-Z found is the window's first.
  std::int64_t read_start = std::max<std::int64_t>(0, window_start - 1);
  int read_size = 0;
  if (length > 0) {
    host::SeekOutcome moved = disk.seek(file.handle, read_start, host::SeekFrom::Start);
    if (moved.error != 0) fail("seek", moved.error);
    while (read_size < length - read_start) {
      host::IoOutcome got = disk.read_bytes(file.handle, file.buffer.data() + read_size,
                                            static_cast<std::size_t>(length - read_start - read_size));
      if (got.error != 0) fail("read", got.error);
      if (got.count == 0) break;
      read_size += static_cast<int>(got.count);
    }
  }
  auto window_begin = file.buffer.begin() + (window_start - read_start);
  auto read_end = file.buffer.begin() + read_size;
  auto mark = std::find(std::min(window_begin, read_end), read_end, kEndOfData);
  file.original_length = length;
  file.write_start = read_start + (mark - file.buffer.begin());
  file.byte_before_write_start.reset();
  if (mark != file.buffer.begin()) file.byte_before_write_start = *(mark - 1);
  file.overwritten_count = static_cast<int>(std::copy(mark, read_end, file.overwritten.begin()) - file.overwritten.begin());
  host::SeekOutcome moved = disk.seek(file.handle, file.write_start, host::SeekFrom::Start);
  if (moved.error != 0) fail("seek", moved.error);
  file.count = 0;
  file.position = 0;
}

NormalisedName normalised_or_fail(Console& console, std::string_view name, Where where) {
  NormalisedName normalised = normalise_file_name(name, console.host.files().working_directory());
  if (normalised.error != 0) fatal_error(console, normalised.error, where);
  return normalised;
}

// Waits for the lock, at most the table's lock wait; else the run ends.
void lock_or_fail(Console& console, const host::FileHandle& handle, const std::string& path, host::LockKind lock,
                  FileOperation operation, Where where) {
  if (int error = console.host.files().lock_file(handle, lock, console.files.lock_wait); error != 0) {
    fail_on_host(console, run_time_error_for(operation, error), {"lock", path, error}, where);
  }
}

// The host side of an opening: the handle, checked to be no directory.
host::FileHandle open_host_file(Console& console, FileMode mode, const std::string& path, bool& device, Where where) {
  host::FileHandle handle =
      mode == FileMode::Input ? open_for_input(console, path, where) : open_for_append(console, path, where);
  FileOperation operation = mode == FileMode::Input ? FileOperation::OpenInput : FileOperation::OpenAppend;
  host::FileKind kind;
  if (int error = console.host.files().file_kind(handle, kind); error != 0) {
    fail_on_host(console, run_time_error_for(operation, error), {"stat", path, error}, where);
  }
  if (kind.directory) fail_on_host(console, kPathFileAccessError, {"open", path, EISDIR}, where);
  device = kind.character_device;
  return handle;
}

bool open_under_any_number(const FileTable& files, const NormalisedName& normalised) {
  for (const auto& [number, open] : files.open) {
    if (open->normalised_name == normalised.name) return true;
  }
  return false;
}

void open_file(Console& console, std::string_view name, int number, FileMode mode, Where where) {
  NormalisedName normalised = normalised_or_fail(console, name, where);
  if (number < 1 || number > kLastFileNumber) fatal_error(console, kBadFileNameOrNumber, where);
  FileTable& files = console.files;
  if (files.open.count(number) != 0) fatal_error(console, kFileAlreadyOpen, where);
  bool already_open = open_under_any_number(files, normalised);
  if (mode == FileMode::Append && already_open) fatal_error(console, kFileAlreadyOpen, where);

  auto file = std::make_unique<OpenFile>();
  file->number = number;
  file->mode = mode;
  file->normalised_name = normalised.name;
  file->host_path = console.host.files().host_path_for(normalised.spelling);
  file->handle = open_host_file(console, mode, file->host_path, file->device, where);
  // An appender has the file alone from its open to its close, so requests
  // placed on several nodes at once each stay whole; readers share it, but
  // only while they read (see read_byte). A file this run holds already is
  // not locked again: the locks keep other programs out, not this one.
  if (!file->device && mode == FileMode::Append) {
    lock_or_fail(console, file->handle, file->host_path, host::LockKind::Exclusive, FileOperation::OpenAppend, where);
    start_append(console, *file, where);
  }
  file->locks_each_read = !file->device && mode == FileMode::Input && !already_open;
  files.open[number] = std::move(file);
}

}  // namespace

void open_input(Console& console, std::string_view name, int number, Where where) {
  open_file(console, name, number, FileMode::Input, where);
}

void open_append(Console& console, std::string_view name, int number, Where where) {
  open_file(console, name, number, FileMode::Append, where);
}

host::FileHandle open_unnumbered_input(Console& console, std::string_view name, Where where) {
  NormalisedName normalised = normalised_or_fail(console, name, where);
  bool device = false;
  std::string path = console.host.files().host_path_for(normalised.spelling);
  host::FileHandle handle = open_host_file(console, FileMode::Input, path, device, where);
  // Read at once and closed again: shared for as long as it is open.
  if (!device && !open_under_any_number(console.files, normalised)) {
    lock_or_fail(console, handle, path, host::LockKind::Shared, FileOperation::OpenInput, where);
  }
  return handle;
}

std::optional<std::uint8_t> byte_before_append_point(Console& console, int number, Where where) {
  OpenFile& file = numbered_file(console, number, where);
  if (file.mode != FileMode::Append) fatal_error(console, kBadFileMode, where);
  return file.byte_before_write_start;
}

std::uint32_t file_length(Console& console, int number, Where where) {
  OpenFile& file = numbered_file(console, number, where);
  if (file.device) return 1;
  if (file.mode == FileMode::Append) write_out(console, file, where);
  host::FileSystem& disk = console.host.files();
  host::SeekOutcome here = disk.seek(file.handle, 0, host::SeekFrom::Current);
  host::SeekOutcome end = disk.seek(file.handle, 0, host::SeekFrom::End);
  host::SeekOutcome back = disk.seek(file.handle, here.position, host::SeekFrom::Start);
  if (int error = here.error != 0 ? here.error : end.error != 0 ? end.error : back.error; error != 0) {
    fail_on_host(console, kBadRecordNumber, {"seek", file.host_path, error}, where);
  }
  // A length beyond 32 bits is shown as the largest count rather than cut
  // to its low bits, which could make a full file look empty.
  return static_cast<std::uint32_t>(std::min<std::int64_t>(end.position, std::numeric_limits<std::uint32_t>::max()));
}

void close_file(Console& console, int number, Where where) {
  auto found = console.files.open.find(number);
  if (found == console.files.open.end()) return;
  OpenFile& file = *found->second;
  if (file.mode == FileMode::Append && !file.device) {
    write_out(console, file, where);
    // Synced while the append can still be undone and the lock is held.
    if (file.written) {
      if (int error = console.host.files().sync_data(file.handle); error != 0) {
        console.files.last_failure = FileFailure{"sync", file.host_path, error};
        abandon_file(console, file, run_time_error_for(FileOperation::Close, error), where);
      }
    }
  }
  std::unique_ptr<OpenFile> closing = std::move(found->second);
  console.files.open.erase(found);
  if (int error = console.host.files().close(closing->handle); error != 0) {
    fail_on_host(console, run_time_error_for(FileOperation::Close, error), {"close", closing->host_path, error}, where);
  }
}

void close_all_files(Console& console, Where where) {
  while (!console.files.open.empty()) close_file(console, console.files.open.begin()->first, where);
}

}  // namespace console
