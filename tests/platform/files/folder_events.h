#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace bw::test {

// What happens to the entries of one folder, as the system reports it (inotify), in the
// order it happens, so that a test can follow another process's writes without sleeping.
class FolderEvents {
  public:
    struct Event {
        std::uint32_t mask = 0;  // IN_CREATE, IN_MODIFY, IN_MOVED_TO, IN_DELETE, ...
        std::string name;
    };

    // Watches folder for the events in mask.
    FolderEvents(const std::string& folder, std::uint32_t mask);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // The events that came since the last Take or WaitFor, without waiting.
    std::vector<Event> Take();
    // Waits until an event in mask comes for a name that begins with prefix; the events
    // read on the way are used up. False when the process `whileAlive` ends first, or the watch
    // could not be set up.
    [[nodiscard]] bool WaitFor(std::string_view prefix, std::uint32_t mask, pid_t whileAlive);

  private:
    // Appends the events that can be read now; false when none could.
    bool ReadReady(std::vector<Event>& events);

    int descriptor = -1;
};

}  // namespace bw::test
