#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/window/control_desc.h"
#include "reporting/progress_view.h"

namespace bw {

inline constexpr std::size_t PROGRESS_CONTROL_COUNT = 34;

// One window of the dialog's fixed layout; the texts are static.
struct ControlLayout {
    const char16_t* className;
    const char16_t* text;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t width;
    std::uint16_t height;

    // Fills descriptor with this layout, the instance and the font.
    [[nodiscard]] bool FillInto(ControlDesc& descriptor, InstanceHandle instance,
                                FontHandle font) const;
};

// The "Site Parsing" dialog window itself, on the screen.
extern const ControlLayout PROGRESS_DIALOG;
// Its controls in creation order: labels, bars, cells and the OK button.
extern const std::array<ControlLayout, PROGRESS_CONTROL_COUNT> PROGRESS_CONTROLS;

inline constexpr std::size_t OK_BUTTON_INDEX = 33;
// Where in PROGRESS_CONTROLS the control that shows a cell or a bar stands.
std::size_t ControlIndexOf(ProgressCell cell);
std::size_t ControlIndexOf(ProgressBar bar);

}  // namespace bw
