#pragma once
// Stand-ins for the log panel and the progress window until their windows are built: each
// offers exactly the operations that start-up, window creation and the crawl end call, and
// shows nothing. Replace a class here by the real one; its callers need not change.

#include "platform/window/window_types.h"

namespace bw {

class LogPanel {
  public:
    void Layout(InstanceHandle instance, FontHandle font);
    [[nodiscard]] bool CreateWindows(WindowHandle parent);
};

class ProgressWindow {
  public:
    void Layout(InstanceHandle instance, FontHandle font);
};

}  // namespace bw
