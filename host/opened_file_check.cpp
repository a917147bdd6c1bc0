// The check between an open made without waiting and a file's first use.
#include "host/opened_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace host {

OpenOutcome kept_if(int descriptor, bool (*allowed)(mode_t), int refusal) {
  if (descriptor < 0) return {FileHandle(), errno};
  OpenOutcome opened{FileHandle(descriptor), 0};
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return {FileHandle(), errno};
  if (!allowed(status.st_mode)) return {FileHandle(), refusal};
  int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return {FileHandle(), errno};
  return opened;
}

bool is_regular(mode_t mode) { return S_ISREG(mode); }

}  // namespace host
