// A door that connects to its BBS: the connection made on loopback, a port
// nobody listens on named in words, and the stream planned on the socket
// with telnet off unless asked for.
#include "host/dialled_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/connection.h"

namespace host {
namespace {

// A listening socket on a loopback port the kernel chose.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 1), 0);
    EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = std::to_string(ntohs(address.sin_port));
  }
  ~Listener() { stop(); }
  void stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  const std::string& port() const { return port_; }

 private:
  int fd_ = -1;
  std::string port_;
};

TEST(Dial, ConnectsToAListeningPortAndNamesOneThatRefuses) {
  Listener listener;
  Dialled dialled = dial(TcpAddress{"127.0.0.1", listener.port()});
  ASSERT_GE(dialled.fd, 0) << dialled.error;
  close(dialled.fd);

  std::string port = listener.port();
  listener.stop();
  Dialled refused = dial(TcpAddress{"127.0.0.1", port});
  EXPECT_EQ(refused.fd, -1);
  EXPECT_EQ(refused.error, "cannot connect to 127.0.0.1 port " + port + ": Connection refused");
}

TEST(Dial, TheDialledSocketIsTheStreamWithTelnetOffUnlessAskedFor) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  HostSettings settings;
  settings.dialled_socket = pair[0];
  settings.handed_socket = pair[1];  // a drop file's socket does not count then
  for (auto [telnet, speaks] : {std::pair{TelnetChoice::Auto, false}, {TelnetChoice::On, true}, {TelnetChoice::Off, false}}) {
    settings.telnet = telnet;
    ConnectionSetup setup = plan_caller_connection(settings);
    EXPECT_EQ(setup.input_fd, pair[0]);
    EXPECT_EQ(setup.output_fd, pair[0]);
    EXPECT_TRUE(setup.input_terminal && setup.output_terminal);
    EXPECT_EQ(setup.telnet, speaks);
  }
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
}  // namespace host
