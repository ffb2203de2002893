#pragma once
// Internal: the menu bar of a window whose class names a menu.

#include <QMenuBar>

#include "platform/window/window_types.h"

namespace bw {

// The menu bar for menu menuId, or nullptr when no such menu is registered.
QMenuBar* MakeMenuBar(WindowHandle window, int menuId, QWidget* parent);

}  // namespace bw
