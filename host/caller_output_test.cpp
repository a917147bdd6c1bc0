// The output wait: a caller who takes nothing is given up after the
// patience, whether the descriptor blocks or not; one who reads gets all.
#include "host/caller_output.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/file_system.h"

namespace host {
namespace {

using namespace std::chrono_literals;

struct SocketPair {
  SocketPair() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0) {
      door = FileHandle(pair[0]);
      caller = FileHandle(pair[1]);
    }
  }
  FileHandle door;
  FileHandle caller;
};

// More than the socket's buffers hold.
const std::string kScreenful(4 << 20, 'x');

TEST(CallerOutput, ACallerWhoTakesNothingIsGivenUpAfterThePatience) {
  for (bool non_blocking : {false, true}) {
    SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
    SocketPair pair;
    ASSERT_TRUE(pair.door.is_open());
    if (non_blocking) fcntl(pair.door.descriptor(), F_SETFL, fcntl(pair.door.descriptor(), F_GETFL) | O_NONBLOCK);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(write_to_caller(pair.door.descriptor(), kScreenful, 200ms), CallerWrite::Stuck);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
  }
}

// A slow reader keeps taking bytes: the patience counts from the last one
// taken, so the whole output arrives although it takes longer than that.
TEST(CallerOutput, ASlowReaderGetsEveryByte) {
  SocketPair pair;
  ASSERT_TRUE(pair.door.is_open());
  std::size_t received = 0;
  std::thread reader([&] {
    char buffer[65536];
    ssize_t got;
    while ((got = read(pair.caller.descriptor(), buffer, sizeof buffer)) > 0) {
      received += static_cast<std::size_t>(got);
      std::this_thread::sleep_for(2ms);
    }
  });
  EXPECT_EQ(write_to_caller(pair.door.descriptor(), kScreenful, 100ms), CallerWrite::Written);
  pair.door.close();
  reader.join();
  EXPECT_EQ(received, kScreenful.size());
}

}  // namespace
}  // namespace host
