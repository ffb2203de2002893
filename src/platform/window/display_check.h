#pragma once
// Whether the desktop program can open a display, asked before the QApplication is made:
// Qt aborts when the platform it chose finds none.

namespace bw {

// True when the Qt platform the program will use can show its windows: one that needs no
// display (offscreen, minimal, vnc, ...), an X display that opens (xcb: -display, else
// DISPLAY) or a Wayland socket that is there (wayland: WAYLAND_DISPLAY, else wayland-0 in
// XDG_RUNTIME_DIR). The platform is chosen as Qt does: the -platform argument, else
// QT_QPA_PLATFORM (a list separated by ';' needs one that can), else Wayland in a Wayland
// session and then X.
bool DisplayAvailable(int argc, char** argv);

// The line, newline included, that the program says on standard error when there is none.
const char* NoDisplayMessage();

}  // namespace bw
