#pragma once

#include <array>
#include <cstddef>

#include "platform/window/control_layout.h"
#include "reporting/progress_view.h"

namespace bw {

inline constexpr std::size_t PROGRESS_CONTROL_COUNT = 35;

// The "Site Parsing" dialog window itself, on the screen.
extern const ControlLayout PROGRESS_DIALOG;
// Its controls in creation order: labels, bars, cells, the OK button and the Stop button.
extern const std::array<ControlLayout, PROGRESS_CONTROL_COUNT> PROGRESS_CONTROLS;

// The name assistive technology gives each control that shows a figure: the label beside it,
// and for the link statistics the row's and the column's.
struct AccessibleControlName {
    std::size_t index;
    const char16_t* name;
};
extern const std::array<AccessibleControlName, 19> PROGRESS_ACCESSIBLE_NAMES;

inline constexpr std::size_t OK_BUTTON_INDEX = 33;
inline constexpr std::size_t STOP_BUTTON_INDEX = 34;
// Where in PROGRESS_CONTROLS the control that shows each cell stands, in the order of
// ProgressCell.
inline constexpr std::array<std::size_t, PROGRESS_CELL_COUNT> CELL_CONTROL_INDEXES = {
    2,               // SITE_COUNT
    4,               // ADDRESS
    7,               // PAGE_PERCENT
    9,               // ESTIMATED_TIME
    11,              // ELAPSED_TIME
    18, 19, 20, 21,  // INNER_PAGE, INNER_PAGE_REPEATED, INNER_SITE, INNER_SITE_REPEATED
    23, 24, 25, 26,  // the same of INNER_NOFOLLOW
    28, 29,          // OUTER_PAGE, OUTER_SITE
    31, 32,          // OUTER_NOFOLLOW_PAGE, OUTER_NOFOLLOW_SITE
};
// Where in PROGRESS_CONTROLS the control that shows a cell or a bar stands (inline: the
// crawls name a cell hundreds of times per page).
constexpr std::size_t ControlIndexOf(ProgressCell cell) {
    return CELL_CONTROL_INDEXES[static_cast<std::size_t>(cell)];
}
constexpr std::size_t ControlIndexOf(ProgressBar bar) { return bar == ProgressBar::SITE ? 1 : 6; }

}  // namespace bw
