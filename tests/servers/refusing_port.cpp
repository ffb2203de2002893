#include "servers/refusing_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bw::test {

RefusingPort::RefusingPort() {
    descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
}

RefusingPort::~RefusingPort() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace bw::test
