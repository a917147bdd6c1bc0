// The file system of this machine: POSIX calls, byte-range locks between
// programs (host/file_lock.cpp), renames and removals (host/file_moves.cpp),
// DOS names found ignoring case.
#pragma once

#include <string_view>

#include "host/file_system.h"

namespace host {

// Not final: a test may derive from it to make one operation fail.
class PosixFileSystem : public FileSystem {
 public:
  std::string host_path_for(std::string_view dos_path) override;
  std::optional<std::string> working_directory() override;
  bool is_directory(const std::string& path) override;

  OpenOutcome open_existing(const std::string& path, FileAccess access) override;
  OpenOutcome create_file(const std::string& path) override;
  OpenOutcome open_regular_file(const std::string& path, FileAccess access) override;
  OpenOutcome create_new_file(const std::string& path) override;
  int file_kind(const FileHandle& handle, FileKind& kind) override;
  int lock_file(const FileHandle& handle, LockKind kind, std::chrono::milliseconds wait) override;
  int unlock_file(const FileHandle& handle) override;
  IoOutcome read_bytes(const FileHandle& handle, std::uint8_t* data, std::size_t size) override;
  IoOutcome write_bytes(const FileHandle& handle, const std::uint8_t* data, std::size_t size) override;
  IoOutcome write_bytes_at(const FileHandle& handle, const std::uint8_t* data, std::size_t size,
                           std::int64_t offset) override;
  SeekOutcome seek(const FileHandle& handle, std::int64_t offset, SeekFrom from) override;
  int truncate_file(const FileHandle& handle, std::int64_t length) override;
  int sync_data(const FileHandle& handle) override;
  int close(FileHandle& handle) override;
  int rename_file(const std::string& from, const std::string& to) override;
  int remove_file(const std::string& path) override;
};

// Writes all of `bytes` to a descriptor this process does not own as a
// file, such as standard output; the loop under write_bytes.
IoOutcome write_to_descriptor(int descriptor, std::string_view bytes);

}  // namespace host
