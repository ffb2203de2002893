#include "platform/files/folder_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bw::test {

FolderEvents::FolderEvents(const std::string& folder, std::uint32_t mask) {
    descriptor = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (descriptor >= 0 && ::inotify_add_watch(descriptor, folder.c_str(), mask) < 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

FolderEvents::~FolderEvents() {
    if (descriptor >= 0) ::close(descriptor);
}

bool FolderEvents::ReadReady(std::vector<Event>& events) {
    alignas(inotify_event) char buffer[4096];
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    for (ssize_t offset = 0; offset < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        events.push_back({event->mask, event->len > 0 ? std::string(event->name) : ""});
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return count > 0;
}

std::vector<FolderEvents::Event> FolderEvents::Take() {
    std::vector<Event> events;
    while (descriptor >= 0 && ReadReady(events)) {
    }
    return events;
}

bool FolderEvents::WaitFor(std::string_view prefix, std::uint32_t mask, pid_t whileAlive) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, whileAlive, 0));
    if (descriptor < 0 || process < 0) {
        if (process >= 0) ::close(process);
        return false;
    }
    bool found = false;
    bool ended = false;
    while (!found && !ended) {
        std::vector<Event> events;
        (void)ReadReady(events);
        for (const Event& event : events) {
            found = found || ((event.mask & mask) != 0 && event.name.starts_with(prefix));
        }
        if (found) break;
        pollfd ready[2] = {{descriptor, POLLIN, 0}, {process, POLLIN, 0}};
        (void)::poll(ready, 2, -1);
        // Whatever came before the end is still read once more.
        ended = (ready[1].revents & POLLIN) != 0 && (ready[0].revents & POLLIN) == 0;
    }
    ::close(process);
    return found;
}

}  // namespace bw::test
