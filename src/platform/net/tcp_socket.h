#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

struct ResolvedAddress;

// How a socket operation ended.
enum class NetStatus {
    OK,            // done (for Receive: some bytes arrived)
    CLOSED,        // the peer closed the connection in order (Receive only)
    TIMED_OUT,     // nothing happened within the time allowed
    FAILED,        // refused, reset, unreachable (SystemError() says which)
    NOT_RESOLVED,  // the name did not resolve (Connect only)
    STOPPED,       // the keep-waiting hook ended a wait
};

// Asked between the slices of every wait of a socket operation; false ends the wait and the
// operation answers STOPPED.
using KeepWaiting = std::function<bool()>;

// One blocking TCP connection; the socket is closed when the object goes. Every operation
// waits at most the time it is given (poll), so a silent peer cannot hold the caller; with a
// keep-waiting hook it waits in slices of at most WAIT_SLICE_MS and asks the hook after each,
// so the caller can serve its windows meanwhile or give up. Broken connections never raise
// SIGPIPE. Use from one thread at a time.
class TcpSocket {
  public:
    static constexpr std::uint32_t WAIT_SLICE_MS = 25;

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    [[nodiscard]] bool IsOpen() const { return descriptor >= 0; }
    void Close();
    // The hook every later wait asks (empty: waits are not sliced). Kept across Close.
    void SetKeepWaiting(KeepWaiting hook) { keepWaiting = std::move(hook); }
    // The system's error code (errno) of the last operation that answered FAILED: for
    // Connect, that of the last address tried (ECONNREFUSED, ENETUNREACH, ...).
    [[nodiscard]] int SystemError() const { return systemError; }

    // Resolves hostName (ResolveTcpAddresses, so the host seam applies) and tries each address in
    // order until one accepts. Each attempt waits up to attemptTimeoutMs; all together stop
    // after totalTimeoutMs (ClockMilliseconds). OK: connected. NOT_RESOLVED: the name has no
    // address. TIMED_OUT: no address accepted and at least one attempt ran out of time.
    // STOPPED: the hook ended a wait. FAILED: otherwise. Closes any earlier connection.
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
    // Answers FAILED, keeping the system's error code.
    NetStatus Failed(int code);

    int descriptor = -1;
    int systemError = 0;
    KeepWaiting keepWaiting;
};

}  // namespace bw
