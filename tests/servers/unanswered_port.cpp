#include "servers/unanswered_port.h"

#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bw::test {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Starts a connection; true when the listener answered it within a short while.
bool ConnectAnswered(int descriptor, std::uint16_t port) {
    const sockaddr_in address = Loopback(port);
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd entry{descriptor, POLLOUT, 0};
    return poll(&entry, 1, 200) == 1;
}

}  // namespace

UnansweredPort::UnansweredPort() {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 0) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    // Fill the accept queue until an attempt goes unanswered; that attempt stays pending too.
    for (int& filler : fillers) {
        filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (!ConnectAnswered(filler, ntohs(address.sin_port))) {
            port = ntohs(address.sin_port);
            return;
        }
    }
}

UnansweredPort::~UnansweredPort() {
    for (const int filler : fillers) {
        if (filler >= 0) {
            close(filler);
        }
    }
    if (listener >= 0) {
        close(listener);
    }
}

}  // namespace bw::test
