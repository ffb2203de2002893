#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "reporting/cell_text.h"
#include "reporting/format_duration.h"

namespace bw {

// The text cells of the progress dialog that ProgressFigures writes.
enum class ProgressCell : std::uint8_t {
    SITE_COUNT,
    ADDRESS,
    PAGE_PERCENT,
    ESTIMATED_TIME,
    ELAPSED_TIME,
    INNER_PAGE,
    INNER_PAGE_REPEATED,
    INNER_SITE,
    INNER_SITE_REPEATED,
    INNER_NOFOLLOW_PAGE,
    INNER_NOFOLLOW_PAGE_REPEATED,
    INNER_NOFOLLOW_SITE,
    INNER_NOFOLLOW_SITE_REPEATED,
    OUTER_PAGE,
    OUTER_SITE,
    OUTER_NOFOLLOW_PAGE,
    OUTER_NOFOLLOW_SITE,
};
inline constexpr int PROGRESS_CELL_COUNT = 17;

enum class ProgressBar : std::uint8_t { SITE, PAGE };

// What follows the whole percentage in the PAGE_PERCENT cell.
inline constexpr std::u16string_view PERCENT_SUFFIX = u" %";

// What ProgressFigures needs from the dialog window. The window layer implements it;
// tests implement it with a recorder.
class ProgressView {
  public:
    virtual ~ProgressView() = default;

    // Creates the dialog with every cell empty. Failure: false, nothing remains on screen.
    [[nodiscard]] virtual bool CreateDialog() = 0;
    // Destroys the dialog if it exists.
    virtual void DestroyDialog() = 0;

    virtual void SetCellText(ProgressCell cell, std::u16string_view text) = 0;
    // Shows value in decimal; a view that can keep the number and write its text later
    // overrides this, and must show the same text as this one does.
    virtual void SetCellNumber(ProgressCell cell, std::uint32_t value) {
        SetCellText(cell, CellText().Number(value).View());
    }
    // Shows milliseconds as FormatDuration writes them; a view that can keep the duration
    // and write its text later overrides this, and must show the same text as this one does.
    virtual void SetCellDuration(ProgressCell cell, std::uint64_t milliseconds) {
        SetCellText(cell, FormatDuration(milliseconds));
    }
    virtual void SetBarRange(ProgressBar bar, std::uint32_t total) = 0;
    virtual void SetBarPosition(ProgressBar bar, std::uint32_t position) = 0;
    // One step of the page bar: moves it to position and, when percent has a value, shows
    // it in PAGE_PERCENT followed by PERCENT_SUFFIX. A view that can take both at once
    // overrides this, and must show the same as this one does.
    virtual void SetPageStep(std::uint32_t position, std::optional<std::uint8_t> percent) {
        SetBarPosition(ProgressBar::PAGE, position);
        if (percent) {
            SetCellText(ProgressCell::PAGE_PERCENT,
                        CellText().Number(*percent).Literal(PERCENT_SUFFIX).View());
        }
    }
    virtual void SetOkEnabled(bool enabled) = 0;
};

}  // namespace bw
