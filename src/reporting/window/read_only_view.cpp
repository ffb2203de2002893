#include "reporting/window/read_only_view.h"

#include <unordered_map>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {
namespace {

// The procedure each read-only view had before, to pass the other messages on to.
std::unordered_map<WindowHandle, WindowProc>& PreviousProcedures() {
    static std::unordered_map<WindowHandle, WindowProc> procedures;
    return procedures;
}

LResult ReadOnlyViewProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CHAR:
        case WM_CUT:
        case WM_PASTE:
        case WM_CLEAR:
            return 0;
        default:
            break;
    }
    const auto found = PreviousProcedures().find(window);
    const WindowProc previous = found == PreviousProcedures().end() ? nullptr : found->second;
    const LResult result = previous == nullptr
                               ? DefWindowProc(window, message, wParam, lParam)
                               : CallWindowProc(previous, window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        PreviousProcedures().erase(window);
    }
    return result;
}

}  // namespace

bool MakeReadOnlyForUser(WindowHandle view) {
    if (!IsWindow(view) || PreviousProcedures().contains(view)) {
        return IsWindow(view);
    }
    const WindowProc previous = SetWindowProc(view, ReadOnlyViewProc);
    if (previous == nullptr) {
        return false;
    }
    PreviousProcedures().emplace(view, previous);
    return true;
}

}  // namespace bw
