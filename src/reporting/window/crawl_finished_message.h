#pragma once

#include "platform/window/window_messages.h"

namespace bw {

// Sent (never posted) to the source panel window when a crawl is over: by the progress
// dialog's Close, at an early end or when the user confirms a normal end. wParam 0, lParam 0.
inline constexpr MessageId WM_EX_CRAWL_FINISHED = WM_APP + 1001;

}  // namespace bw
