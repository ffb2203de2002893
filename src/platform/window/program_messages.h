#pragma once
// The program's own window messages, all sent (never posted) between its windows.

#include "platform/window/window_messages.h"

namespace bw {

// To the About dialog's owner after its OK destroyed it; lParam: the dialog's handle.
inline constexpr MessageId WM_EX_DIALOG_CLOSED = WM_APP + 150;
// To the FTP dialog's owner after its OK destroyed it; wParam 1, lParam: the dialog's handle.
inline constexpr MessageId WM_EX_DIALOG_CONFIRMED = WM_APP + 170;
// To the source panel window when a crawl is over; wParam 0, lParam 0.
inline constexpr MessageId WM_EX_CRAWL_FINISHED = WM_APP + 1001;

}  // namespace bw
