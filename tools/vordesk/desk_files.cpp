// Opening, locking, reading and rewriting; crash-safe writes of vordesk's own files.
#include "tools/vordesk/desk_files.h"

#include <cerrno>
#include <chrono>

#include "tools/vordesk/desk_error.h"
#include "tools/vordesk/fault_points.h"

namespace vordesk {

namespace {

// Appenders hold the lock for one line and readers for one block: a wait
// this long means that something else holds the file.
constexpr std::chrono::milliseconds kLockWait{10000};

[[noreturn]] void cannot_write(const std::string& path, int error) {
  throw DeskError(kCannotWrite, path + " could not be written: " + open_error_text(error));
}

void sync_directory_of(host::FileSystem& files, const std::string& path) {
  std::string directory = host::parent_of(path);
  host::OpenOutcome opened = files.open_existing(directory, host::FileAccess::Read);
  int error = opened.error != 0 ? opened.error : files.sync_data(opened.handle);
  if (error != 0) throw DeskError(kCannotWrite, "the directory " + directory + " could not be synced (" + host_error_text(error) + ")");
}

void write_all_at(host::FileSystem& files, const host::FileHandle& file, std::string_view bytes, std::size_t offset, const std::string& path) {
  host::IoOutcome put = files.write_bytes_at(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             static_cast<std::int64_t>(offset));
  if (put.error != 0) cannot_write(path, put.error);
  if (put.count != bytes.size()) cannot_write(path, ENOSPC);
}

}  // namespace

std::optional<host::FileHandle> open_request_file_if_any(host::FileSystem& files, const std::string& path,
                                                         host::FileAccess access) {
  host::OpenOutcome opened = files.open_regular_file(path, access);
  if (opened.error == ENOENT) return std::nullopt;
  if (opened.error != 0) {
    std::string how = access == host::FileAccess::Read ? "read" : "read and written";
    throw DeskError(kCannotRead, "the request file " + path + " cannot be " + how + ": " + open_error_text(opened.error));
  }
  return std::move(opened.handle);
}

host::FileHandle open_request_file(host::FileSystem& files, const std::string& path, host::FileAccess access) {
  std::optional<host::FileHandle> file = open_request_file_if_any(files, path, access);
  if (!file) {
    throw DeskError(kCannotRead, "there is no request file " + path +
                                     ": no caller has placed a request yet, or the home directory is not the BBS's");
  }
  return std::move(*file);
}

void lock_request_file(host::FileSystem& files, const host::FileHandle& file, host::LockKind kind, const std::string& path) {
  int error = files.lock_file(file, kind, kLockWait);
  if (error == EWOULDBLOCK) {
    throw DeskError(kCannotRead, "the request file " + path + " stayed locked by another program for " +
                                     std::to_string(kLockWait.count() / 1000) + " seconds");
  }
  if (error != 0) throw DeskError(kCannotRead, "the request file " + path + " cannot be locked: " + host_error_text(error));
}

std::string read_whole_file(host::FileSystem& files, const host::FileHandle& file, const std::string& path) {
  host::SeekOutcome start = files.seek(file, 0, host::SeekFrom::Start);
  if (start.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(start.error));
  std::string bytes;
  std::uint8_t block[65536];
  for (;;) {
    host::IoOutcome got = files.read_bytes(file, block, sizeof block);
    if (got.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(got.error));
    if (got.count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block), got.count);
  }
}

void rewrite_in_place(host::FileSystem& files, const host::FileHandle& file, std::string_view target, const std::string& path) {
  std::size_t first = fault_cut(target.size());
  write_all_at(files, file, target.substr(0, first), 0, path);
  if (first < target.size()) fault_point("cut-write");
  write_all_at(files, file, target.substr(first), first, path);
  fault_point("after-write");
  if (int error = files.truncate_file(file, static_cast<std::int64_t>(target.size())); error != 0) cannot_write(path, error);
  fault_point("after-truncate");
  if (int error = files.sync_data(file); error != 0) cannot_write(path, error);
}

bool own_file_exists(host::FileSystem& files, const std::string& path) {
  host::OpenOutcome opened = files.open_regular_file(path, host::FileAccess::Read);
  if (opened.error == ENOENT) return false;
  if (opened.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + open_error_text(opened.error));
  return true;
}

std::optional<std::string> read_own_file(host::FileSystem& files, const std::string& path) {
  host::OpenOutcome opened = files.open_regular_file(path, host::FileAccess::Read);
  if (opened.error == ENOENT) return std::nullopt;
  if (opened.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + open_error_text(opened.error));
  return read_whole_file(files, opened.handle, path);
}

void append_synced(host::FileSystem& files, const std::string& path, std::size_t keep, std::string_view bytes) {
  host::OpenOutcome opened = files.open_regular_file(path, host::FileAccess::ReadWrite);
  bool created = opened.error == ENOENT;
  if (created) opened = files.create_new_file(path);
  if (opened.error != 0) cannot_write(path, opened.error);
  if (int error = files.truncate_file(opened.handle, static_cast<std::int64_t>(keep)); error != 0) cannot_write(path, error);
  write_all_at(files, opened.handle, bytes, keep, path);
  if (int error = files.sync_data(opened.handle); error != 0) cannot_write(path, error);
  if (created) sync_directory_of(files, path);
}

void replace_synced(host::FileSystem& files, const std::string& path, std::string_view bytes) {
  FreshFile fresh = create_fresh_file(files, path);
  write_all_at(files, fresh.handle, bytes, 0, fresh.path);
  put_fresh_file(files, fresh, path);
}

void remove_synced(host::FileSystem& files, const std::string& path) {
  if (int error = files.remove_file(path); error != 0 && error != ENOENT) cannot_write(path, error);
  sync_directory_of(files, path);
}

FreshFile create_fresh_file(host::FileSystem& files, const std::string& path) {
  FreshFile fresh{path + ".new", host::FileHandle()};
  // Whether a stale one went is not checked: the creation fails unless it did.
  files.remove_file(fresh.path);
  host::OpenOutcome opened = files.create_new_file(fresh.path);
  if (opened.error != 0) cannot_write(fresh.path, opened.error);
  fresh.handle = std::move(opened.handle);
  return fresh;
}

void put_fresh_file(host::FileSystem& files, FreshFile& fresh, const std::string& path) {
  if (int error = files.sync_data(fresh.handle); error != 0) cannot_write(fresh.path, error);
  fresh.handle = host::FileHandle();
  if (int error = files.rename_file(fresh.path, path); error != 0) cannot_write(path, error);
  sync_directory_of(files, path);
}

void write_at(host::FileSystem& files, const host::FileHandle& file, std::string_view bytes, std::size_t offset,
              const std::string& path) {
  write_all_at(files, file, bytes, offset, path);
}

void read_at(host::FileSystem& files, const host::FileHandle& file, std::size_t offset, std::size_t size, std::string& bytes,
             const std::string& path) {
  bytes.resize(size);
  host::SeekOutcome at = files.seek(file, static_cast<std::int64_t>(offset), host::SeekFrom::Start);
  if (at.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(at.error));
  std::size_t done = 0;
  while (done < size) {
    host::IoOutcome got = files.read_bytes(file, reinterpret_cast<std::uint8_t*>(bytes.data()) + done, size - done);
    if (got.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(got.error));
    if (got.count == 0) break;
    done += got.count;
  }
  bytes.resize(done);
}

std::size_t file_length(host::FileSystem& files, const host::FileHandle& file, const std::string& path) {
  host::SeekOutcome end = files.seek(file, 0, host::SeekFrom::End);
  if (end.error != 0) throw DeskError(kCannotRead, path + " cannot be read: " + host_error_text(end.error));
  return static_cast<std::size_t>(end.position);
}

void check_written(const std::string& path, int error) {
  if (error != 0) cannot_write(path, error);
}

}  // namespace vordesk
