// The connection a door opens itself: some BBSes give a door a TCP port to
// connect to instead of a descriptor (VOR_CONNECTION=tcp:HOST:PORT). The
// BBS speaks telnet to the caller there and passes the door's bytes through.
#pragma once

#include <chrono>
#include <string>

#include "host/host_settings.h"

namespace host {

// How long a connect may take before it counts as failed.
inline constexpr std::chrono::seconds kConnectWait{10};

struct Dialled {
  int fd = -1;        // the connected socket, when it worked
  std::string error;  // else what went wrong, in words
};

// Connects to `address` (a name or a numeric address), trying each address
// the name has in turn, each within kConnectWait.
Dialled dial(const TcpAddress& address);

}  // namespace host
