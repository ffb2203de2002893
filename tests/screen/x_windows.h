#pragma once
// What the X server itself holds of the program's windows, read and asked over the program's
// own connection to it (the xcb platform).

class QWidget;

namespace bw::test {

// True when the top-level window is mapped and viewable on the server (its window manager,
// if any, has let it show).
[[nodiscard]] bool IsViewableOnServer(const QWidget* window);

// Asks the window manager to close the top-level window, as its close box does
// (_NET_CLOSE_WINDOW to the root window).
void AskWindowManagerToClose(const QWidget* window);

}  // namespace bw::test
