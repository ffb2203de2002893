#pragma once
// The main window: the frame with its menu and status bar, and the About dialog it opens.
// "&About ..." (or an accelerator) opens the dialog, "&Crawl Options ..." runs openOptions,
// "E&xit" closes the window, its destruction ends the message loop, WM_EX_DIALOG_CLOSED
// re-enables it and brings it up. A close request (the close box, Alt+F4, "E&xit") closes the
// window only when mayClose, if set, answers true. Every other command goes to command, if
// set. The user may size and maximise the window, never below its first size.
// User-interface thread only.

#include <cstdint>
#include <functional>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"
#include "shell/about_dialog.h"

namespace bw {

class MainWindow {
  public:
    MainWindow() { frame.Clear(); }
    ~MainWindow() { Destroy(); }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Fills the frame's descriptor (titled with the window title, of the class named by the
    // class-name text) and lays out the About dialog (strings 80 and 109). False when a
    // string is missing.
    [[nodiscard]] bool Layout(InstanceHandle instance, FontHandle font);
    // Creates the frame and its status bar, hidden. False when either cannot be made (nothing
    // stays).
    [[nodiscard]] bool Create();
    // Shows the frame and paints it.
    void Show();
    void Destroy();

    // The procedure of the main window class.
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    ControlDesc frame;
    WindowHandle statusBar = 0;
    AboutDialog aboutDialog;
    // Opens the crawl options over the window it is given; set by the program.
    std::function<void(WindowHandle)> openOptions;
    std::function<bool()> mayClose;
    std::function<void(std::uint16_t command)> command;
};

}  // namespace bw
