#pragma once
// Internal: children that follow their parent's client area (SetWindowAnchoring).

#include "platform/window/window_types.h"

namespace bw {

// Places every anchored child of parent for the size its client area has now.
void FollowParentClient(WindowHandle parent);

// A top-level window's frame (its menu bar and client area) was resized, by the user or the
// window manager: its record keeps the new outer size.
void TopLevelResized(WindowHandle window, int frameWidth, int frameHeight);

}  // namespace bw
