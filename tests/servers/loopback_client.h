#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw::test {

// A plain blocking TCP connection to a port on 127.0.0.1, for tests that speak to a test
// server byte by byte. Every wait is bounded; the socket closes with the object.
class LoopbackClient {
  public:
    static constexpr int WAIT_MS = 5000;

    LoopbackClient() = default;
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    [[nodiscard]] bool Connect(std::uint16_t port);
    // Sends every byte. False when the connection fails.
    [[nodiscard]] bool Send(std::string_view bytes);
    // Appends what arrives next (at most `limit` bytes) to out. False when the peer closed,
    // the connection failed or nothing came within WAIT_MS.
    [[nodiscard]] bool Receive(std::string& out, std::size_t limit = 4096);
    // Everything up to the peer's close.
    [[nodiscard]] std::string ReceiveAll();

  private:
    int descriptor = -1;
};

// Sends request to 127.0.0.1:port and reads until the server closes; "<no connection>" when
// it cannot connect.
[[nodiscard]] std::string Exchange(std::uint16_t port, std::string_view request);

}  // namespace bw::test
