#include "message_recorder.h"

#include "platform/window/tree_view_messages.h"

namespace bw::test {

LResult RecordingProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    ReceivedMessage received{window, message, wParam, lParam, 0, 0, {}, 0};
    if (message == WM_COMMAND || message == WM_HSCROLL) received.sender = LParamToHandle(lParam);
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
        received.notifyCode = header->code;
        received.sender = header->from;
        if (header->code == NM_CLICK || header->code == NM_RETURN) {
            if (GetClassName(header->from) == u"SysLink") {
                received.url = reinterpret_cast<const LinkNotify*>(lParam)->url;
            }
        }
        if (header->code == TVN_SELCHANGEDW) {
            received.newParam = reinterpret_cast<const TreeViewNotify*>(lParam)->itemNew.param;
        }
    }
    Received().push_back(received);
    return DefWindowProc(window, message, wParam, lParam);
}

std::u16string RecorderClass() {
    static const bool registered =
        RegisterWindowClass({u"TestRecorder", RecordingProc, 0, 0, 0, 0});
    (void)registered;
    return u"TestRecorder";
}

std::vector<ReceivedMessage> ReceivedBy(WindowHandle window, MessageId message) {
    std::vector<ReceivedMessage> matching;
    for (const ReceivedMessage& received : Received()) {
        if (received.window == window && received.message == message) matching.push_back(received);
    }
    return matching;
}

std::vector<std::uint16_t> CommandCodesFrom(WindowHandle sender) {
    std::vector<std::uint16_t> codes;
    for (const ReceivedMessage& received : Received()) {
        if (received.message == WM_COMMAND && received.sender == sender) {
            codes.push_back(HighWord(received.wParam));
        }
    }
    return codes;
}

}  // namespace bw::test
