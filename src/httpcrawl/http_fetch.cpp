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

bool Fail(HttpResponse& response, FetchOutcome outcome) {
    response = HttpResponse{};
    response.outcome = outcome;
    if (outcome == FetchOutcome::TIMED_OUT) {
        response.failureText.emplace();
    }
    return false;
}

// Reads until the peer closes, an error ends the connection, or the reply is full.
// False when a time limit ran out.
bool ReceiveReply(TcpSocket& socket, const FetchLimits& limits, const FetchDeadline& deadline,
                  std::string& reply) {
    const auto chunk = std::make_unique_for_overwrite<char[]>(RECEIVE_CHUNK_BYTES);
    while (reply.size() < limits.maxReplyBytes) {
        const std::uint32_t wait = deadline.NextWait();
        if (wait == 0) {
            return false;
        }
        const std::size_t capacity =
            std::min(RECEIVE_CHUNK_BYTES, limits.maxReplyBytes - reply.size());
        std::size_t received = 0;
        switch (socket.Receive(chunk.get(), capacity, received, wait)) {
            case NetStatus::OK:
                reply.append(chunk.get(), received);
                break;
            case NetStatus::TIMED_OUT:
                return false;
            case NetStatus::CLOSED:
            case NetStatus::FAILED:
                return true;
        }
    }
    return true;
}

}  // namespace

bool TestConnection(std::string_view host, const FetchLimits& limits) {
    std::string name;
    std::uint16_t port = 0;
    if (!SplitHostPort(host, name, port)) {
        return false;
    }
    TcpSocket socket;
    return socket.Connect(name, port, limits.connectTimeoutMs, limits.totalTimeoutMs) ==
           NetStatus::OK;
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
    const NetStatus connected =
        socket.Connect(name, port, limits.connectTimeoutMs, deadline.Remaining());
    if (connected != NetStatus::OK) {
        return Fail(response, connected == NetStatus::TIMED_OUT ? FetchOutcome::TIMED_OUT
                                                                : FetchOutcome::NO_CONNECTION);
    }
    // A failed send is not final: the server may still have answered before it closed.
    if (socket.SendAll(request, deadline.NextWait()) == NetStatus::TIMED_OUT) {
        return Fail(response, FetchOutcome::TIMED_OUT);
    }
    std::string reply;
    if (!ReceiveReply(socket, limits, deadline, reply)) {
        return Fail(response, FetchOutcome::TIMED_OUT);
    }
    socket.Close();
    return InterpretReply(reply, response);
}

}  // namespace bw
