#pragma once

#include <string>

#include "servers/child_process.h"

namespace bw::test {

// A virtual X server (Xvfb, 1280 x 1024 at 24 bits) on a display it chooses itself, with the
// openbox window manager on it when asked, for tests of the program on a real X server. Start
// points DISPLAY at it. Both end with the object, or with the test process should it die first
// (they get SIGTERM when it goes).
class XSession {
  public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and, with withWindowManager, openbox, and waits until the window
    // manager has taken over the screen. False with a reason otherwise.
    [[nodiscard]] bool Start(bool withWindowManager, std::string& error);

    // ":<n>".
    [[nodiscard]] const std::string& Display() const { return display; }

  private:
    [[nodiscard]] bool WaitForWindowManager(std::string& error) const;

    ChildProcess server;
    ChildProcess windowManager;
    std::string display;
};

}  // namespace bw::test
