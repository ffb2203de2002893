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

// Waits until the descriptor is ready for events, the time is up, or keepWaiting (asked
// after every slice when given) answers false. OK when ready; readiness includes errors and
// hang-ups, which the following call then reports.
NetStatus WaitFor(int descriptor, short events, std::uint32_t timeoutMs,
                  const KeepWaiting& keepWaiting) {
    pollfd entry{descriptor, events, 0};
    const std::uint64_t start = ClockMilliseconds();
    for (;;) {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        const std::uint64_t remaining = timeoutMs - std::min<std::uint64_t>(elapsed, timeoutMs);
        const std::uint64_t wait =
            keepWaiting ? std::min<std::uint64_t>(remaining, TcpSocket::WAIT_SLICE_MS) : remaining;
        const int result = poll(&entry, 1, static_cast<int>(wait));
        if (result > 0) {
            return NetStatus::OK;
        }
        if (result < 0 && errno != EINTR) {
            return NetStatus::TIMED_OUT;
        }
        if (keepWaiting && !keepWaiting()) {
            return NetStatus::STOPPED;
        }
        if (result == 0 && wait == remaining) {
            return NetStatus::TIMED_OUT;
        }
    }
}

// One connection attempt on a non-blocking socket; a failure leaves its errno in error.
NetStatus ConnectOnce(const ResolvedAddress& address, std::uint32_t timeoutMs,
                      const KeepWaiting& keepWaiting, int& outDescriptor, int& error) {
    outDescriptor = -1;
    const int descriptor =
        socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0) {
        error = errno;
        return NetStatus::FAILED;
    }
    NetStatus status = NetStatus::OK;
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
        0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            error = errno;
            status = NetStatus::FAILED;
        } else {
            status = WaitFor(descriptor, POLLOUT, timeoutMs, keepWaiting);
            socklen_t length = sizeof error;
            if (status == NetStatus::OK &&
                (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
                 error != 0)) {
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
        return NetStatus::NOT_RESOLVED;
    }
    return ConnectToAny(addresses, attemptTimeoutMs, totalTimeoutMs);
}

NetStatus TcpSocket::ConnectToAny(const std::vector<ResolvedAddress>& addresses,
                                  std::uint32_t attemptTimeoutMs, std::uint32_t totalTimeoutMs) {
    Close();
    const std::uint64_t start = ClockMilliseconds();
    bool timedOut = false;
    int error = 0;
    for (const ResolvedAddress& address : addresses) {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (elapsed >= totalTimeoutMs) {
            timedOut = true;
            break;
        }
        const auto left = static_cast<std::uint32_t>(totalTimeoutMs - elapsed);
        const NetStatus status =
            ConnectOnce(address, std::min(attemptTimeoutMs, left), keepWaiting, descriptor, error);
        if (status == NetStatus::OK || status == NetStatus::STOPPED) {
            return status;
        }
        timedOut = timedOut || status == NetStatus::TIMED_OUT;
    }
    return timedOut ? NetStatus::TIMED_OUT : Failed(error);
}

NetStatus TcpSocket::Failed(int code) {
    systemError = code;
    return NetStatus::FAILED;
}

NetStatus TcpSocket::SendAll(std::string_view bytes, std::uint32_t idleTimeoutMs) {
    if (descriptor < 0) {
        return Failed(ENOTCONN);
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
            const NetStatus waited = WaitFor(descriptor, POLLOUT, idleTimeoutMs, keepWaiting);
            if (waited != NetStatus::OK) {
                return waited;
            }
            continue;
        }
        return Failed(errno);
    }
    return NetStatus::OK;
}

NetStatus TcpSocket::Receive(char* buffer, std::size_t capacity, std::size_t& received,
                             std::uint32_t timeoutMs) {
    received = 0;
    if (descriptor < 0 || capacity == 0) {
        return Failed(descriptor < 0 ? ENOTCONN : EINVAL);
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
            return Failed(errno);
        }
        const NetStatus waited = WaitFor(descriptor, POLLIN, timeoutMs, keepWaiting);
        if (waited != NetStatus::OK) {
            return waited;
        }
    }
}

}  // namespace bw
