#pragma once
// The main window's class and procedure.

#include "platform/window/window_types.h"

namespace bw {

inline constexpr char16_t SOURCE_PANEL_CLASS[] = u"ClientDlg";

// Registers the main window class (named by the class-name text, with the program icons
// and menu 109) and "ClientDlg". False when either cannot be registered.
[[nodiscard]] bool RegisterApplicationClasses(InstanceHandle instance);

// "&About ..." (or an accelerator) opens the About dialog, "E&xit" closes the window, its
// destruction ends the message loop, WM_EX_DIALOG_CLOSED re-enables it and brings it up.
LResult MainWndProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

}  // namespace bw
