#include "servers/loopback_client.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bw::test {

LoopbackClient::~LoopbackClient() {
    if (descriptor >= 0) close(descriptor);
}

bool LoopbackClient::Connect(std::uint16_t port) {
    descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool LoopbackClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool LoopbackClient::Receive(std::string& out, std::size_t limit) {
    pollfd entry{descriptor, POLLIN, 0};
    if (poll(&entry, 1, WAIT_MS) != 1) return false;
    char buffer[4096];
    const ssize_t received = recv(descriptor, buffer, std::min(limit, sizeof buffer), 0);
    if (received <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(received));
    return true;
}

std::string LoopbackClient::ReceiveAll() {
    std::string all;
    while (Receive(all)) {
    }
    return all;
}

std::string Exchange(std::uint16_t port, std::string_view request) {
    LoopbackClient client;
    if (!client.Connect(port) || !client.Send(request)) return "<no connection>";
    return client.ReceiveAll();
}

}  // namespace bw::test
