#include "platform/net/tcp_socket.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/name_resolution.h"
#include "servers/unanswered_port.h"

namespace bw {
namespace {

// A listening socket on 127.0.0.1 and a port chosen by the system.
class Listener {
  public:
    Listener() {
        descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(0);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(descriptor, 16), 0);
        EXPECT_EQ(getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(descriptor); }

    int Accept() const { return accept(descriptor, nullptr, nullptr); }

    static sockaddr_in LoopbackAddress(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int descriptor = -1;
    std::uint16_t port = 0;
};

ResolvedAddress Loopback(std::uint16_t port) {
    ResolvedAddress resolved;
    const sockaddr_in address = Listener::LoopbackAddress(port);
    std::memcpy(&resolved.address, &address, sizeof address);
    resolved.length = sizeof address;
    resolved.family = AF_INET;
    return resolved;
}

std::uint16_t ClosedPort() {
    const Listener probe;
    return probe.port;  // closed again when probe goes
}

TEST(TcpSocketTest, ConnectsSendsAndReceives) {
    const Listener listener;
    TcpSocket client;
    ASSERT_EQ(client.Connect("127.0.0.1", listener.port, 1000, 1000), NetStatus::OK);
    const int server = listener.Accept();
    ASSERT_GE(server, 0);
    ASSERT_EQ(client.SendAll("ping", 1000), NetStatus::OK);
    char buffer[16] = {};
    ASSERT_EQ(read(server, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    ASSERT_EQ(write(server, "pong", 4), 4);
    std::size_t received = 0;
    ASSERT_EQ(client.Receive(buffer, sizeof buffer, received, 1000), NetStatus::OK);
    EXPECT_EQ(std::string(buffer, received), "pong");
    close(server);
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, received, 1000), NetStatus::CLOSED);
    EXPECT_EQ(received, 0u);
}

TEST(TcpSocketTest, SilentPeerTimesOutAndResetIsAFailure) {
    const Listener listener;
    TcpSocket client;
    ASSERT_EQ(client.Connect("127.0.0.1", listener.port, 1000, 1000), NetStatus::OK);
    const int server = listener.Accept();
    char buffer[16];
    std::size_t received = 0;
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, received, 100), NetStatus::TIMED_OUT);
    const linger abort{1, 0};
    setsockopt(server, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(server);
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, received, 1000), NetStatus::FAILED);
    // Sending on a reset connection fails instead of raising SIGPIPE.
    EXPECT_EQ(client.SendAll("after reset", 1000), NetStatus::FAILED);
}

TEST(TcpSocketTest, RefusedAndUnresolvedConnectionsFailEachWithItsReason) {
    TcpSocket client;
    EXPECT_EQ(client.Connect("127.0.0.1", ClosedPort(), 1000, 1000), NetStatus::FAILED);
    EXPECT_EQ(client.SystemError(), ECONNREFUSED);
    EXPECT_EQ(client.Connect("no-such-host.invalid", 80, 1000, 1000), NetStatus::NOT_RESOLVED);
    EXPECT_FALSE(client.IsOpen());
}

TEST(TcpSocketTest, UnansweredConnectionTimesOut) {
    const test::UnansweredPort unanswered;
    ASSERT_NE(unanswered.Port(), 0);
    TcpSocket client;
    EXPECT_EQ(client.Connect("127.0.0.1", unanswered.Port(), 150, 5000), NetStatus::TIMED_OUT);
    EXPECT_FALSE(client.IsOpen());
}

TEST(TcpSocketTest, TriesEachAddressInOrderUntilOneAccepts) {
    const Listener listener;
    const test::UnansweredPort unanswered;
    ASSERT_NE(unanswered.Port(), 0);
    TcpSocket client;
    EXPECT_EQ(client.ConnectToAny(
                  {Loopback(ClosedPort()), Loopback(unanswered.Port()), Loopback(listener.port)},
                  150, 5000),
              NetStatus::OK);
    EXPECT_TRUE(client.IsOpen());
    EXPECT_EQ(client.ConnectToAny({Loopback(ClosedPort()), Loopback(unanswered.Port())}, 150, 5000),
              NetStatus::TIMED_OUT);
    EXPECT_EQ(client.ConnectToAny({Loopback(ClosedPort())}, 150, 5000), NetStatus::FAILED);
    // The total limit stops the attempts even when each would be allowed longer.
    EXPECT_EQ(
        client.ConnectToAny({Loopback(unanswered.Port()), Loopback(listener.port)}, 5000, 150),
        NetStatus::TIMED_OUT);
}

}  // namespace
}  // namespace bw
