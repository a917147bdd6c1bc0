// Appending a record without waiting on what the path names, and the system
// log.
#include "host/record_append.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/file_system.h"
#include "host/opened_file_check.h"

namespace host {

int append_record(const std::string& path, std::string_view bytes) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        0666);
  } while (descriptor < 0 && errno == EINTR);
  OpenOutcome opened = kept_if(descriptor, is_regular, EINVAL);
  if (opened.error != 0) return opened.error;
  FileHandle file = std::move(opened.handle);
  // One write, never a second: a rest written later could land behind
  // another process's record.
  ssize_t written;
  do {
    written = ::write(file.descriptor(), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return errno;
  if (static_cast<std::size_t>(written) != bytes.size()) return EFBIG;
  return file.close();
}

void send_to_system_log(const std::string& ident, std::string_view message) {
  // No LOG_CONS: a log that cannot be reached is never written to the console.
  openlog(ident.c_str(), LOG_PID | LOG_NDELAY, LOG_USER);
  syslog(LOG_INFO, "%.*s", static_cast<int>(message.size()), message.data());
  closelog();
}

}  // namespace host
