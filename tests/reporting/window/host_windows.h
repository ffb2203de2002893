#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/window_types.h"

namespace bw::test {

// A main window stand-in for the panels and dialogs under test: a top-level window that
// fills most of the screen and a child "source panel" that fills it and records the
// messages it receives. Both go when the object goes.
class HostWindows {
  public:
    HostWindows();
    ~HostWindows();
    HostWindows(const HostWindows&) = delete;
    HostWindows& operator=(const HostWindows&) = delete;

    WindowHandle MainWindow() const { return mainWindow; }
    WindowHandle SourcePanel() const { return sourcePanel; }
    // How many times the source panel received message.
    int ReceivedCount(MessageId message) const;

  private:
    WindowHandle mainWindow = 0;
    WindowHandle sourcePanel = 0;
};

// The program's UI font: the platform's variable font, 4 units taller and 2 narrower.
FontHandle UiFont();

// The window's position in its parent's client area and its size.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Placement&) const = default;
};
Placement PlacementOf(WindowHandle window);

}  // namespace bw::test
