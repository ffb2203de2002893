#include "host_windows.h"

#include <algorithm>
#include <utility>

#include "platform/window/fonts.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "ui_support/ui_actions.h"

namespace bw::test {
namespace {

constexpr std::u16string_view MAIN_CLASS = u"TestHostMain";
constexpr std::u16string_view PANEL_CLASS = u"TestHostSourcePanel";

std::vector<std::pair<WindowHandle, MessageId>>& Received() {
    static std::vector<std::pair<WindowHandle, MessageId>> received;
    return received;
}

LResult RecordingProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    Received().emplace_back(window, message);
    return DefWindowProc(window, message, wParam, lParam);
}

void RegisterClasses() {
    WindowClass mainClass;
    mainClass.name = std::u16string(MAIN_CLASS);
    mainClass.procedure = DefWindowProc;
    (void)RegisterWindowClass(mainClass);
    WindowClass panelClass;
    panelClass.name = std::u16string(PANEL_CLASS);
    panelClass.procedure = RecordingProc;
    (void)RegisterWindowClass(panelClass);
}

}  // namespace

HostWindows::HostWindows() {
    RegisterClasses();
    mainWindow = CreateWindowEx(0, MAIN_CLASS, u"Brindlewick", WS_VISIBLE | WS_CAPTION, 5, 5, 980,
                                700, 0, 0);
    sourcePanel = CreateWindowEx(WS_EX_CLIENTEDGE, PANEL_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0,
                                 973, 620, mainWindow, 0);
    Received().clear();
}

HostWindows::~HostWindows() {
    DestroyWindow(mainWindow);
    ProcessEvents();
}

int HostWindows::ReceivedCount(MessageId message) const {
    return static_cast<int>(std::count(Received().begin(), Received().end(),
                                       std::pair<WindowHandle, MessageId>(sourcePanel, message)));
}

FontHandle UiFont() {
    static const FontHandle font = [] {
        LogFont face = GetStockVariableFont();
        face.height += 4;
        face.width -= 2;
        return CreateFontIndirect(face);
    }();
    return font;
}

Placement PlacementOf(WindowHandle window) {
    Rect rect;
    if (!GetWindowRect(window, rect)) {
        return {};
    }
    Point origin{rect.left, rect.top};
    const WindowHandle parent = GetParent(window);
    if ((GetWindowStyle(window) & WS_CHILD) != 0 && !ScreenToClient(parent, origin)) {
        return {};
    }
    return {origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace bw::test
