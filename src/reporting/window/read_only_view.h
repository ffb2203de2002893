#pragma once

#include "platform/window/window_types.h"

namespace bw {

// Makes a text view read-only for the user: its procedure answers 0 to WM_CHAR, WM_CUT,
// WM_PASTE and WM_CLEAR without passing them on, so typing, cutting, pasting and clearing
// change nothing, while selecting, copying, scrolling and the program's own text changes
// keep working. False when there is no such window.
[[nodiscard]] bool MakeReadOnlyForUser(WindowHandle view);

}  // namespace bw
