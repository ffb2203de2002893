#pragma once
// Internal: the refreshers of windows whose owners hold values back (SetWindowRefresher).

#include "platform/window/window_types.h"

namespace bw {

struct WindowRecord;

// Runs the window's refresher, if it has one, and answers the window's record after it;
// nullptr when there is no window.
WindowRecord* RefreshedRecord(WindowHandle window);

// Makes the widgets of record run its refresher before each of their paints (grabs
// included) and before they take input, while it has one; stops that when it has none.
void RefreshBeforePaints(WindowRecord& record);

}  // namespace bw
