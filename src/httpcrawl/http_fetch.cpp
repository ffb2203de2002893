#include "httpcrawl/http_fetch.h"

#include <algorithm>
#include <memory>
#include <string>

#include "httpcrawl/host_port.h"
#include "httpcrawl/http_reply.h"
#include "httpcrawl/http_request.h"
#include "platform/net/tcp_socket.h"
#include "platform/services/clock.h"

namespace bw {
namespace {

constexpr std::size_t RECEIVE_CHUNK_BYTES = 0x40000;

// Time left of the whole fetch, and the wait allowed for the next socket operation.
class FetchDeadline {
  public:
    explicit FetchDeadline(const FetchLimits& limits)
        : limits(limits), start(ClockMilliseconds()) {}

    [[nodiscard]] std::uint32_t Remaining() const {
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        return elapsed >= limits.totalTimeoutMs
                   ? 0
                   : static_cast<std::uint32_t>(limits.totalTimeoutMs - elapsed);
    }

    [[nodiscard]] std::uint32_t NextWait() const {
        return std::min(limits.idleTimeoutMs, Remaining());
    }

  private:
    const FetchLimits& limits;
    std::uint64_t start;
};

bool Fail(HttpResponse& response, FetchOutcome outcome, int systemError = 0) {
    response = HttpResponse{};
    response.outcome = outcome;
    response.systemError = systemError;
    if (outcome == FetchOutcome::TIMED_OUT) {
        response.failureText.emplace();
    }
    return false;
}

// Reads until the peer closes, an error ends the connection, or the reply is full: SUCCESS.
// TIMED_OUT when a time limit ran out, STOPPED when the keep-going hook ended a wait.
FetchOutcome ReceiveReply(TcpSocket& socket, const FetchLimits& limits,
                          const FetchDeadline& deadline, std::string& reply) {
    const auto chunk = std::make_unique_for_overwrite<char[]>(RECEIVE_CHUNK_BYTES);
    while (reply.size() < limits.maxReplyBytes) {
        const std::uint32_t wait = deadline.NextWait();
        if (wait == 0) {
            return FetchOutcome::TIMED_OUT;
        }
        const std::size_t capacity =
            std::min(RECEIVE_CHUNK_BYTES, limits.maxReplyBytes - reply.size());
        std::size_t received = 0;
        switch (socket.Receive(chunk.get(), capacity, received, wait)) {
            case NetStatus::OK:
                reply.append(chunk.get(), received);
                break;
            case NetStatus::TIMED_OUT:
                return FetchOutcome::TIMED_OUT;
            case NetStatus::STOPPED:
                return FetchOutcome::STOPPED;
            case NetStatus::CLOSED:
            case NetStatus::FAILED:
            case NetStatus::NOT_RESOLVED:
                return FetchOutcome::SUCCESS;
        }
    }
    return FetchOutcome::SUCCESS;
}

// What a failed connection attempt means for the fetch.
FetchOutcome OutcomeOfConnect(NetStatus status) {
    switch (status) {
        case NetStatus::OK:
            return FetchOutcome::SUCCESS;
        case NetStatus::TIMED_OUT:
            return FetchOutcome::TIMED_OUT;
        case NetStatus::STOPPED:
            return FetchOutcome::STOPPED;
        case NetStatus::NOT_RESOLVED:
            return FetchOutcome::NAME_NOT_FOUND;
        default:
            return FetchOutcome::NO_CONNECTION;
    }
}

// Connects socket to host's name and port within the limits; false with outcome filled.
bool ConnectTo(TcpSocket& socket, std::string_view name, std::uint16_t port,
               std::uint32_t attemptTimeoutMs, std::uint32_t totalTimeoutMs,
               HttpResponse& outcome) {
    const FetchOutcome connected =
        OutcomeOfConnect(socket.Connect(name, port, attemptTimeoutMs, totalTimeoutMs));
    if (connected == FetchOutcome::SUCCESS) {
        return true;
    }
    return Fail(outcome, connected,
                connected == FetchOutcome::NO_CONNECTION ? socket.SystemError() : 0);
}

}  // namespace

bool TestConnection(std::string_view host, HttpResponse& outcome, const FetchLimits& limits) {
    std::string name;
    std::uint16_t port = 0;
    if (!SplitHostPort(host, name, port)) {
        return Fail(outcome, FetchOutcome::REFUSED);
    }
    TcpSocket socket;
    socket.SetKeepWaiting(limits.keepGoing);
    if (!ConnectTo(socket, name, port, limits.connectTimeoutMs, limits.totalTimeoutMs, outcome)) {
        return false;
    }
    outcome = HttpResponse{};
    outcome.outcome = FetchOutcome::SUCCESS;
    return true;
}

bool FetchPage(std::string_view host, std::string_view path, HttpResponse& response,
               const FetchLimits& limits) {
    std::string request;
    std::string name;
    std::uint16_t port = 0;
    if (!BuildGetRequest(host, path, request) || !SplitHostPort(host, name, port)) {
        return Fail(response, FetchOutcome::REFUSED);
    }
    const FetchDeadline deadline(limits);
    TcpSocket socket;
    socket.SetKeepWaiting(limits.keepGoing);
    if (!ConnectTo(socket, name, port, limits.connectTimeoutMs, deadline.Remaining(), response)) {
        return false;
    }
    // A failed send is not final: the server may still have answered before it closed.
    switch (socket.SendAll(request, deadline.NextWait())) {
        case NetStatus::TIMED_OUT:
            return Fail(response, FetchOutcome::TIMED_OUT);
        case NetStatus::STOPPED:
            return Fail(response, FetchOutcome::STOPPED);
        default:
            break;
    }
    std::string reply;
    const FetchOutcome received = ReceiveReply(socket, limits, deadline, reply);
    if (received != FetchOutcome::SUCCESS) {
        return Fail(response, received);
    }
    socket.Close();
    return InterpretReply(reply, response);
}

}  // namespace bw
