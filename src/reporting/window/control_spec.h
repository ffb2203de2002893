#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

// One window of a fixed layout: its class, text, styles and place in the parent's client
// area (or on the screen, for a top-level window). The texts are static.
struct ControlSpec {
    std::u16string_view className;
    std::u16string_view text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Creates the window of spec under parent and gives it font (0 leaves the default).
// Answers its handle, or 0 when it could not be created.
WindowHandle CreateControl(const ControlSpec& spec, WindowHandle parent, InstanceHandle instance,
                           FontHandle font);

}  // namespace bw
