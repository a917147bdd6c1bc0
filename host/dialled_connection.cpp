// Connecting out: getaddrinfo, then a non-blocking connect that poll()
// waits for, so that no address that never answers holds the door for long.
#include "host/dialled_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// 0 once connected, else the errno of the failure (ETIMEDOUT for no answer).
int connect_within(int fd, const addrinfo& address) {
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return ETIMEDOUT;
    pollfd ready{fd, POLLOUT, 0};
    int count = poll(&ready, 1, static_cast<int>(left));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) continue;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
  }
}

}  // namespace

Dialled dial(const TcpAddress& address) {
  addrinfo wanted{};
  wanted.ai_family = AF_UNSPEC;
  wanted.ai_socktype = SOCK_STREAM;
  wanted.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  std::string where = address.host + " port " + address.port;
  if (int status = getaddrinfo(address.host.c_str(), address.port.c_str(), &wanted, &found); status != 0) {
    return Dialled{-1, "cannot find " + where + ": " + gai_strerror(status)};
  }
  int last_error = ECONNREFUSED;
  for (addrinfo* one = found; one != nullptr; one = one->ai_next) {
    int fd = socket(one->ai_family, one->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, one->ai_protocol);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    last_error = connect_within(fd, *one);
    if (last_error == 0) {
      // Blocking again, as a descriptor handed down by a BBS is; the host
      // polls before it reads.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      freeaddrinfo(found);
      return Dialled{fd, {}};
    }
    close(fd);
  }
  freeaddrinfo(found);
  return Dialled{-1, "cannot connect to " + where + ": " + std::strerror(last_error)};
}

}  // namespace host
