// The file operations under the console's text files and screen images (and
// vordesk's own files), as one seam: the FileSystem interface and the types it speaks. Every
// operation answers with the host's error number (errno), 0 when it
// succeeded; what an error means to the programs is decided above this
// layer. PosixFileSystem (host/host_file.h) does them on this machine; a test
// can put its own in front to make one of them fail the way a disk does.
// Handles stay real descriptors: a file system in front decides outcomes,
// not how handles are owned.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Owns one open file descriptor; closes it on destruction unless released.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int descriptor() const { return descriptor_; }
  bool is_open() const { return descriptor_ >= 0; }
  int release();
  // Closes now and reports the host's answer.
  int close();

 private:
  int descriptor_ = -1;
};

enum class FileAccess { Read, ReadWrite };

struct OpenOutcome {
  FileHandle handle;
  int error = 0;
};


struct FileKind {
  bool character_device = false;
  bool directory = false;
};

enum class LockKind { Shared, Exclusive };

struct IoOutcome {
  std::size_t count = 0;  // bytes moved
  int error = 0;
};

enum class SeekFrom { Start, Current, End };
struct SeekOutcome {
  std::int64_t position = 0;
  int error = 0;
};


// What opening a FIFO or a socket gives: no file to read or write, as a
// directory is none; the host refuses it before anything waits on it.
inline constexpr int kNoFileError = EACCES;

// The directory part of a host path ("/a/b" -> "/a", "/a" -> "/", "b" -> ".").
std::string parent_of(const std::string& path);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The host path for a DOS path (host/dos_path.h).
  virtual std::string host_path_for(std::string_view dos_path) = 0;
  // The process's working directory; none when it cannot be read.
  virtual std::optional<std::string> working_directory() = 0;
  // Whether `path` names an existing directory (symbolic links followed).
  virtual bool is_directory(const std::string& path) = 0;

  // Opens an existing file (never creates one, never becomes the
  // controlling terminal, never waits for a FIFO's or a line's other end:
  // a FIFO or a socket is kNoFileError).
  virtual OpenOutcome open_existing(const std::string& path, FileAccess access) = 0;
  // Creates the file empty for reading and writing, never through a
  // symbolic link; a file that another program created meanwhile is opened
  // as open_existing opens it, and a link to nothing is EEXIST.
  virtual OpenOutcome create_file(const std::string& path) = 0;
  // For files in a directory that others may write (vordesk's in the BBS
  // home), where any name may have been planted: opens an existing regular
  // file without following a symbolic link in its last component (ELOOP) and
  // without blocking on a FIFO or a device; anything but a regular file is
  // refused (ENXIO), before a read or write could block on it.
  virtual OpenOutcome open_regular_file(const std::string& path, FileAccess access) = 0;
  // Creates a new, empty regular file for reading and writing, never through
  // a link: EEXIST when the name is taken, by a link or anything else.
  virtual OpenOutcome create_new_file(const std::string& path) = 0;
  virtual int file_kind(const FileHandle& handle, FileKind& kind) = 0;
  // Takes a lock on the whole file that keeps other programs' conflicting
  // locks out, on this machine and on others sharing the file system,
  // waiting at most `wait` for one to go (no spinning); EWOULDBLOCK when it
  // did not. The lock is the open file's: a second opening of the file is
  // kept out too, and closing the handle lets go of it. An exclusive lock
  // needs a handle open for writing, a shared one a handle open for reading.
  virtual int lock_file(const FileHandle& handle, LockKind kind, std::chrono::milliseconds wait) = 0;
  // Lets go of the lock taken with lock_file.
  virtual int unlock_file(const FileHandle& handle) = 0;
  // One read of up to `size` bytes at the file position (0 bytes: the end).
  virtual IoOutcome read_bytes(const FileHandle& handle, std::uint8_t* data, std::size_t size) = 0;
  // Writes all `size` bytes at the file position unless the host refuses; a
  // write that makes no progress without an error reports count < size.
  virtual IoOutcome write_bytes(const FileHandle& handle, const std::uint8_t* data, std::size_t size) = 0;
  // Writes all `size` bytes at `offset`, leaving the file position alone.
  virtual IoOutcome write_bytes_at(const FileHandle& handle, const std::uint8_t* data, std::size_t size,
                                   std::int64_t offset) = 0;
  virtual SeekOutcome seek(const FileHandle& handle, std::int64_t offset, SeekFrom from) = 0;
  virtual int truncate_file(const FileHandle& handle, std::int64_t length) = 0;
  // Brings the file's data to the device, so that a late failure is
  // reported while it can still be undone. Files that cannot be synced
  // count as done.
  virtual int sync_data(const FileHandle& handle) = 0;
  // Closes now and reports the host's answer.
  virtual int close(FileHandle& handle) = 0;

  // Gives the file `from` the name `to` in one step, replacing a file of
  // that name.
  virtual int rename_file(const std::string& from, const std::string& to) = 0;
  // Removes the file's name (ENOENT when there is no such file).
  virtual int remove_file(const std::string& path) = 0;
};

}  // namespace host
