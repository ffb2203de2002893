#include "platform/net/tcp_socket.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/name_resolution.h"
#include "platform/services/clock.h"

namespace bw {
namespace {

// Waits until the descriptor is ready for events or the time is up. True when ready.
// Readiness includes errors and hang-ups, which the following call then reports.
bool WaitFor(int descriptor, short events, std::uint32_t timeoutMs) {
    pollfd entry{descriptor, events, 0};
    const std::uint64_t start = ClockMilliseconds();
    for (;;) {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        const int remaining =
            static_cast<int>(timeoutMs - std::min<std::uint64_t>(elapsed, timeoutMs));
        const int result = poll(&entry, 1, remaining);
        if (result > 0) {
            return true;
        }
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

// One connection attempt on a non-blocking socket.
NetStatus ConnectOnce(const ResolvedAddress& address, std::uint32_t timeoutMs, int& outDescriptor) {
    outDescriptor = -1;
    const int descriptor =
        socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0) {
        return NetStatus::FAILED;
    }
    NetStatus status = NetStatus::OK;
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
        0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            status = NetStatus::FAILED;
        } else if (!WaitFor(descriptor, POLLOUT, timeoutMs)) {
            status = NetStatus::TIMED_OUT;
        } else {
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                status = NetStatus::FAILED;
            }
        }
    }
    if (status != NetStatus::OK) {
        close(descriptor);
        return status;
    }
    outDescriptor = descriptor;
    return NetStatus::OK;
}

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

void TcpSocket::Close() {
    if (descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

NetStatus TcpSocket::Connect(std::string_view hostName, std::uint16_t port,
                             std::uint32_t attemptTimeoutMs, std::uint32_t totalTimeoutMs) {
    Close();
    std::vector<ResolvedAddress> addresses;
    if (!ResolveTcpAddresses(hostName, port, addresses)) {
        return NetStatus::FAILED;
    }
    return ConnectToAny(addresses, attemptTimeoutMs, totalTimeoutMs);
}

NetStatus TcpSocket::ConnectToAny(const std::vector<ResolvedAddress>& addresses,
                                  std::uint32_t attemptTimeoutMs, std::uint32_t totalTimeoutMs) {
    Close();
    const std::uint64_t start = ClockMilliseconds();
    bool timedOut = false;
    for (const ResolvedAddress& address : addresses) {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (elapsed >= totalTimeoutMs) {
            timedOut = true;
            break;
        }
        const auto left = static_cast<std::uint32_t>(totalTimeoutMs - elapsed);
        const NetStatus status = ConnectOnce(address, std::min(attemptTimeoutMs, left), descriptor);
        if (status == NetStatus::OK) {
            return NetStatus::OK;
        }
        timedOut = timedOut || status == NetStatus::TIMED_OUT;
    }
    return timedOut ? NetStatus::TIMED_OUT : NetStatus::FAILED;
}

NetStatus TcpSocket::SendAll(std::string_view bytes, std::uint32_t idleTimeoutMs) {
    if (descriptor < 0) {
        return NetStatus::FAILED;
    }
    while (!bytes.empty()) {
        const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(descriptor, POLLOUT, idleTimeoutMs)) {
                return NetStatus::TIMED_OUT;
            }
            continue;
        }
        return NetStatus::FAILED;
    }
    return NetStatus::OK;
}

NetStatus TcpSocket::Receive(char* buffer, std::size_t capacity, std::size_t& received,
                             std::uint32_t timeoutMs) {
    received = 0;
    if (descriptor < 0 || capacity == 0) {
        return NetStatus::FAILED;
    }
    for (;;) {
        const ssize_t count = recv(descriptor, buffer, capacity, 0);
        if (count > 0) {
            received = static_cast<std::size_t>(count);
            return NetStatus::OK;
        }
        if (count == 0) {
            return NetStatus::CLOSED;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return NetStatus::FAILED;
        }
        if (!WaitFor(descriptor, POLLIN, timeoutMs)) {
            return NetStatus::TIMED_OUT;
        }
    }
}

}  // namespace bw
