#include "shell/panel_placeholders.h"

namespace bw {

void LogPanel::Layout(InstanceHandle, FontHandle) {}
bool LogPanel::CreateWindows(WindowHandle) { return true; }

void ProgressWindow::Layout(InstanceHandle, FontHandle) {}

}  // namespace bw
