#pragma once

#include <array>
#include <cstddef>

#include "platform/window/control_layout.h"
#include "reporting/progress_view.h"

namespace bw {

inline constexpr std::size_t PROGRESS_CONTROL_COUNT = 34;

// The "Site Parsing" dialog window itself, on the screen.
extern const ControlLayout PROGRESS_DIALOG;
// Its controls in creation order: labels, bars, cells and the OK button.
extern const std::array<ControlLayout, PROGRESS_CONTROL_COUNT> PROGRESS_CONTROLS;

inline constexpr std::size_t OK_BUTTON_INDEX = 33;
// Where in PROGRESS_CONTROLS the control that shows a cell or a bar stands.
std::size_t ControlIndexOf(ProgressCell cell);
std::size_t ControlIndexOf(ProgressBar bar);

}  // namespace bw
