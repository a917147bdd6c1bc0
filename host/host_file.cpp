// POSIX file operations for the text files (the locks are file_lock.cpp's).
#include "host/host_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "host/dos_path.h"
#include "host/opened_file_check.h"
#include "host/signals.h"

namespace host {

namespace {

constexpr int kAccessFlags[] = {O_RDONLY, O_RDWR};

// Never waits: with O_NONBLOCK a FIFO does not hold open() until a writer
// comes, nor a terminal line until its carrier. An open cut short by a
// terminating signal is not tried again: the run is to end.
int open_once(const char* path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  } while (descriptor < 0 && errno == EINTR && pending_termination_signal() == 0);
  return descriptor;
}

// A FIFO or a socket is no file: reading it could wait for ever on whoever
// holds its other end. Anything else (a device, a directory) is the
// console's to judge.
bool is_no_fifo_or_socket(mode_t mode) { return !S_ISFIFO(mode) && !S_ISSOCK(mode); }

// open() of a socket's name fails with ENXIO, which a device without its
// unit gives too; the name tells them apart.
bool names_socket(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

FileHandle::~FileHandle() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.release();
  }
  return *this;
}

int FileHandle::release() {
  int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

int FileHandle::close() {
  if (descriptor_ < 0) return EBADF;
  // Linux frees the descriptor even when close reports an error, so it is
  // never closed twice.
  int result = ::close(release());
  return result == 0 || errno == EINTR ? 0 : errno;
}

OpenOutcome PosixFileSystem::open_existing(const std::string& path, FileAccess access) {
  OpenOutcome outcome =
      kept_if(open_once(path.c_str(), kAccessFlags[static_cast<int>(access)]), is_no_fifo_or_socket, kNoFileError);
  if (outcome.error == ENXIO && names_socket(path.c_str())) outcome.error = kNoFileError;
  return outcome;
}

// Only ever a new file of its own: the name may be a link that someone
// planted pointing where the program must not create anything. A name taken
// meanwhile is opened as it stands, links followed as for any opening; one
// that leads nowhere (a dangling link) is EEXIST.
OpenOutcome PosixFileSystem::create_file(const std::string& path) {
  OpenOutcome created = PosixFileSystem::create_new_file(path);
  if (created.error != EEXIST) return created;
  OpenOutcome existing = PosixFileSystem::open_existing(path, FileAccess::ReadWrite);
  if (existing.error == ENOENT) existing.error = EEXIST;
  return existing;
}

int PosixFileSystem::file_kind(const FileHandle& handle, FileKind& kind) {
  struct stat status {};
  if (fstat(handle.descriptor(), &status) != 0) return errno;
  kind.character_device = S_ISCHR(status.st_mode);
  kind.directory = S_ISDIR(status.st_mode);
  return 0;
}

IoOutcome PosixFileSystem::read_bytes(const FileHandle& handle, std::uint8_t* data, std::size_t size) {
  for (;;) {
    ssize_t got = ::read(handle.descriptor(), data, size);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno != EINTR) return {0, errno};
  }
}

namespace {

// Writes all of `data` unless the host refuses: at the file position, or at
// `offset` when one is given.
IoOutcome write_all(int descriptor, const std::uint8_t* data, std::size_t size, std::optional<std::int64_t> offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = offset ? ::pwrite(descriptor, data + done, size - done, static_cast<off_t>(*offset + done))
                         : ::write(descriptor, data + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A descriptor left non-blocking (a socket a BBS hands down): wait
        // in poll() until it takes more, as a blocking write would.
        pollfd writable{descriptor, POLLOUT, 0};
        if (poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return {done, errno};
    }
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return {done, 0};
}

}  // namespace

IoOutcome PosixFileSystem::write_bytes(const FileHandle& handle, const std::uint8_t* data, std::size_t size) {
  return write_all(handle.descriptor(), data, size, std::nullopt);
}

IoOutcome PosixFileSystem::write_bytes_at(const FileHandle& handle, const std::uint8_t* data, std::size_t size,
                         std::int64_t offset) {
  return write_all(handle.descriptor(), data, size, offset);
}

IoOutcome write_to_descriptor(int descriptor, std::string_view bytes) {
  return write_all(descriptor, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), std::nullopt);
}

SeekOutcome PosixFileSystem::seek(const FileHandle& handle, std::int64_t offset, SeekFrom from) {
  constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t position = lseek(handle.descriptor(), static_cast<off_t>(offset), kWhence[static_cast<int>(from)]);
  if (position < 0) return {0, errno};
  return {static_cast<std::int64_t>(position), 0};
}

int PosixFileSystem::truncate_file(const FileHandle& handle, std::int64_t length) {
  for (;;) {
    if (ftruncate(handle.descriptor(), static_cast<off_t>(length)) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int PosixFileSystem::sync_data(const FileHandle& handle) {
  if (fdatasync(handle.descriptor()) == 0) return 0;
  return errno == EINVAL || errno == EROFS ? 0 : errno;
}

bool PosixFileSystem::is_directory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string parent_of(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  auto slash = trimmed.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return trimmed.substr(0, slash);
}

std::optional<std::string> PosixFileSystem::working_directory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE || buffer.size() >= (1u << 16)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::string PosixFileSystem::host_path_for(std::string_view dos_path) { return host::host_path_for(dos_path); }

int PosixFileSystem::close(FileHandle& handle) { return handle.close(); }

OpenOutcome PosixFileSystem::open_regular_file(const std::string& path, FileAccess access) {
  int flags = kAccessFlags[static_cast<int>(access)] | O_NOFOLLOW | O_NONBLOCK;
  return kept_if(open_once(path.c_str(), flags), is_regular, ENXIO);
}

OpenOutcome PosixFileSystem::create_new_file(const std::string& path) {
  return kept_if(open_once(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0666), is_regular, ENXIO);
}

}  // namespace host
