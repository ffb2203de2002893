#pragma once
// A program window class whose procedure records every message it receives.

#include <string>
#include <vector>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw::test {

struct ReceivedMessage {
    WindowHandle window = 0;
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    int notifyCode = 0;       // WM_NOTIFY: the header's code
    WindowHandle sender = 0;  // WM_COMMAND, WM_HSCROLL: lParam; WM_NOTIFY: the header's from
    std::u16string url;       // NM_CLICK / NM_RETURN of a link
    LParam newParam = 0;      // TVN_SELCHANGEDW: the new node's parameter
};

inline std::vector<ReceivedMessage>& Received() {
    static std::vector<ReceivedMessage> received;
    return received;
}

LResult RecordingProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

// Registers the "TestRecorder" class once and answers its name.
std::u16string RecorderClass();

// The messages of one kind that a window received, in order.
std::vector<ReceivedMessage> ReceivedBy(WindowHandle window, MessageId message);
// WM_COMMAND notification codes from sender, in order.
std::vector<std::uint16_t> CommandCodesFrom(WindowHandle sender);

}  // namespace bw::test
