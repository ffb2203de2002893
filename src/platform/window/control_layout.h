#pragma once
// ControlLayout: one window of a fixed layout, as a table row that fills a descriptor.

#include <cstdint>

#include "platform/window/control_desc.h"
#include "platform/window/window_types.h"

namespace bw {

// The class, text, styles, position and size of one window; the texts are static.
struct ControlLayout {
    const char16_t* className;
    const char16_t* text;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t width;
    std::uint16_t height;

    // Fills descriptor with this layout, the instance and the font; false as ControlDesc::Fill.
    [[nodiscard]] bool FillInto(ControlDesc& descriptor, InstanceHandle instance,
                                FontHandle font) const;
};

}  // namespace bw
