#include "platform/window/window_widgets.h"

#include <algorithm>

#include "platform/window/window_registry.h"

namespace bw {

QWidget* WidgetOf(WindowHandle window) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    return record == nullptr ? nullptr : record->widget.data();
}

QWidget* ClientWidgetOf(WindowHandle window) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    return record == nullptr ? nullptr : record->client.data();
}

WindowHandle WindowOfWidget(const QWidget* widget) {
    return WindowRegistry::Instance().FindByWidget(widget);
}

std::vector<WindowHandle> TopLevelWindows() {
    std::vector<WindowHandle> windows = WindowRegistry::Instance().TopLevelWindows();
    std::sort(windows.begin(), windows.end());
    return windows;
}

std::vector<WindowHandle> ChildWindows(WindowHandle window) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    return record == nullptr ? std::vector<WindowHandle>() : record->children;
}

}  // namespace bw
