#include "folder_watch.h"

#include <chrono>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace bw::test {

FolderWatch::FolderWatch(const std::string& folder) {
    descriptor = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (descriptor >= 0 &&
        inotify_add_watch(descriptor, folder.c_str(), IN_CREATE | IN_OPEN | IN_CLOSE) < 0) {
        close(descriptor);
        descriptor = -1;
    }
}

FolderWatch::~FolderWatch() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

bool FolderWatch::WaitFor(const std::string& name, std::uint32_t mask, std::uint32_t timeoutMs) {
    if (descriptor < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    alignas(inotify_event) char buffer[4096];
    while (true) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & mask) != 0 && event->len > 0 && name == event->name) {
                return true;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd ready{descriptor, POLLIN, 0};
        (void)poll(&ready, 1, static_cast<int>(left.count()));
    }
}

}  // namespace bw::test
