// One record added to the end of a file, or sent to the system log, for
// callers that must never be held up by where the record goes: what cannot
// take it at once is skipped, and the caller learns why only as a number.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Appends `bytes` to the regular file `path` in one write (O_APPEND, so
// records of several processes never mix), creating it with mode 0666 less
// the umask when it is missing. Nothing named there can block or redirect
// it: a symbolic link as the last component is not followed (ELOOP), and a
// FIFO, socket or device is opened without waiting and refused (EINVAL)
// before anything is written. 0, or the errno of what failed; a write cut
// short is EFBIG when the system gave no error.
int append_record(const std::string& path, std::string_view bytes);

// Sends `message` to the system log (syslog(3), facility user, level info)
// under `ident` with the process id. Without a listening log daemon the
// message is lost, silently.
void send_to_system_log(const std::string& ident, std::string_view message);

}  // namespace host
