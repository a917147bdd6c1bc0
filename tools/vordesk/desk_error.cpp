// Host errors in words.
#include "tools/vordesk/desk_error.h"

#include <cerrno>
#include <cstring>

namespace vordesk {

DeskError DeskError::in_state(std::string_view state) const {
  if (tells_state_) return *this;
  DeskError stated(status_, std::string(what()) + "; " + std::string(state));
  stated.tells_state_ = true;
  return stated;
}

std::string host_error_text(int error) { return std::strerror(error); }

std::string open_error_text(int error) {
  // The seam's answers for a planted name (host/file_system.h).
  switch (error) {
    case ELOOP:
      return "it is a symbolic link, which vordesk never follows (anyone who may write the home directory can plant "
             "one)";
    case ENXIO:
      return "it is not a regular file (a FIFO, a socket, a device or a directory)";
    case EEXIST:
      return "another file of that name appeared at the same moment (anyone who may write the home directory can "
             "plant one)";
    default:
      return host_error_text(error);
  }
}

}  // namespace vordesk
