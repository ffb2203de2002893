#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bw {

struct ResolvedAddress;

// How a socket operation ended.
enum class NetStatus {
    OK,         // done (for Receive: some bytes arrived)
    CLOSED,     // the peer closed the connection in order (Receive only)
    TIMED_OUT,  // nothing happened within the time allowed
    FAILED,     // refused, reset, unreachable, or the name did not resolve
};

// One blocking TCP connection; the socket is closed when the object goes. Every operation
// waits at most the time it is given (poll), so a silent peer cannot hold the caller.
// Broken connections never raise SIGPIPE. Use from one thread at a time.
class TcpSocket {
  public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    [[nodiscard]] bool IsOpen() const { return descriptor >= 0; }
    void Close();

    // Resolves hostName (ResolveTcpAddresses, so the host seam applies) and tries each address in
    // order until one accepts. Each attempt waits up to attemptTimeoutMs; all together stop
    // after totalTimeoutMs (ClockMilliseconds). OK: connected. TIMED_OUT: no address accepted
    // and at least one attempt ran out of time. FAILED: otherwise. Closes any earlier connection.
    [[nodiscard]] NetStatus Connect(std::string_view hostName, std::uint16_t port,
                                    std::uint32_t attemptTimeoutMs, std::uint32_t totalTimeoutMs);

    // The second half of Connect: tries the given addresses in order, with the same limits.
    [[nodiscard]] NetStatus ConnectToAny(const std::vector<ResolvedAddress>& addresses,
                                         std::uint32_t attemptTimeoutMs,
                                         std::uint32_t totalTimeoutMs);

    // Sends every byte. Fails with TIMED_OUT when no byte can be sent for idleTimeoutMs.
    [[nodiscard]] NetStatus SendAll(std::string_view bytes, std::uint32_t idleTimeoutMs);

    // Receives up to capacity bytes into buffer, waiting up to timeoutMs for the first.
    // OK: received > 0. CLOSED: the peer closed (received 0). TIMED_OUT, FAILED: received 0.
    [[nodiscard]] NetStatus Receive(char* buffer, std::size_t capacity, std::size_t& received,
                                    std::uint32_t timeoutMs);

  private:
    int descriptor = -1;
};

}  // namespace bw
