#pragma once
// The Qt side of windows, for tests and pictures only: program code uses handles.

#include <vector>

#include <QWidget>

#include "platform/window/window_types.h"

namespace bw {

// The widget of a window (a top-level window's frame), or nullptr.
QWidget* WidgetOf(WindowHandle window);
// The widget that holds the window's client area (children, clicks, keys), or nullptr.
QWidget* ClientWidgetOf(WindowHandle window);
// The window a widget belongs to, or 0.
WindowHandle WindowOfWidget(const QWidget* widget);
// Every live top-level window, oldest first.
std::vector<WindowHandle> TopLevelWindows();
// Live children of a window, in creation order.
std::vector<WindowHandle> ChildWindows(WindowHandle window);

}  // namespace bw
