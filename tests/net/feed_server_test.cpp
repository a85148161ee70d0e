// The loopback feed server itself: what the app's figures are measured against.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "support/feed_server.h"

namespace tc {
namespace {

/// Starts a non-blocking connect to 127.0.0.1:port.
int startConnect(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return s;
}

/// A burst of connections far above the 39 pictures of a feed: every one is taken on the
/// first try. A connection the listen queue has no room for is dropped and only retried by
/// TCP a second later, which would add that second to every figure measured against it.
TEST(FeedServer, TakesABurstOfConnectionsWithoutRetries) {
  test::TempDir root;
  test::FeedServer server(root.path());
  constexpr int kConnections = 100;
  std::vector<int> sockets;
  for (int i = 0; i < kConnections; ++i) sockets.push_back(startConnect(server.port()));
  for (int s : sockets) {
    pollfd p{s, POLLOUT, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1) << "a connection never came up";
    tcp_info info{};
    socklen_t len = sizeof info;
    ASSERT_EQ(::getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &len), 0);
    EXPECT_EQ(info.tcpi_total_retrans, 0u) << "the connection's SYN had to be sent again";
  }
  for (int s : sockets) ::close(s);
}

}  // namespace
}  // namespace tc
