#include "platform/window/control_desc.h"

#include <algorithm>

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {

bool ControlDesc::Fill(std::uint16_t newX, std::uint16_t newY, std::uint16_t newWidth,
                       std::uint16_t newHeight, const char16_t* newClassName,
                       std::uint32_t newExStyle, std::uint32_t newStyle, FontHandle newFont,
                       const char16_t* newText, InstanceHandle newInstance) {
    if (newHeight == 0) return false;
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    if (newClassName == nullptr) return false;
    className = newClassName;
    exStyle = newExStyle;
    style = newStyle;
    font = newFont;
    text = newText;
    instance = newInstance;
    return true;
}

bool ControlDesc::Create(WindowHandle newParent) {
    parent = newParent;
    window =
        CreateWindowEx(exStyle, className == nullptr ? u"" : className,
                       text == nullptr ? u"" : text, style, x, y, width, height, parent, instance);
    if (window == 0) return false;
    if (font != 0) SendMessage(window, WM_SETFONT, static_cast<WParam>(font), 1);
    return true;
}

bool ControlDesc::Destroy() {
    if (window == 0 || !DestroyWindow(window)) return false;
    Forget();
    return true;
}

void ControlDesc::Enable() { EnableWindow(window, true); }

void ControlDesc::Disable() { EnableWindow(window, false); }

void ControlDesc::ClearText() { SetWindowText(window, u""); }

void ControlDesc::Clear() {
    if (window != 0) DestroyWindow(window);
    *this = ControlDesc{};
}

void ControlDesc::Forget() {
    window = 0;
    parent = 0;
}

void ControlDesc::PlaceBesideOwner(WindowHandle owner) {
    constexpr int OFFSET = 50;
    const auto shifted = [](int ownerEdge) {
        return static_cast<std::uint16_t>(std::clamp(ownerEdge + OFFSET, 0, 0xFFFF));
    };
    Rect ownerRect;
    if (!GetWindowRect(owner, ownerRect)) return;
    x = shifted(ownerRect.left);
    y = shifted(ownerRect.top);
}

}  // namespace bw
