#include "reporting/window/control_spec.h"

#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {

WindowHandle CreateControl(const ControlSpec& spec, WindowHandle parent, InstanceHandle instance,
                           FontHandle font) {
    const WindowHandle window =
        CreateWindowEx(spec.exStyle, spec.className, spec.text, spec.style, spec.x, spec.y,
                       spec.width, spec.height, parent, instance);
    if (window != 0 && font != 0) {
        SendMessage(window, WM_SETFONT, static_cast<WParam>(font), 1);
    }
    return window;
}

}  // namespace bw
