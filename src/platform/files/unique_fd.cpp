#include "platform/files/unique_fd.h"

#include <unistd.h>

namespace bw {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Reset(other.Release());
    }
    return *this;
}

void UniqueFd::Reset(int fd) {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    descriptor = fd;
}

int UniqueFd::Release() {
    const int fd = descriptor;
    descriptor = -1;
    return fd;
}

}  // namespace bw
