#include "reporting/progress_figures.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/services/clock.h"
#include "reporting/cell_text.h"

namespace bw {
namespace {

// The low 32 bits of a non-negative value truncated toward zero, for any magnitude.
std::uint32_t Low32Bits(double value) {
    if (value < 4294967296.0) {
        return static_cast<std::uint32_t>(value);  // the common case, without the division
    }
    return static_cast<std::uint32_t>(std::fmod(std::trunc(value), 4294967296.0));
}

// The cells that show "0" from the moment the dialog opens.
constexpr ProgressCell ZERO_AT_START[] = {
    ProgressCell::INNER_SITE_REPEATED,
    ProgressCell::INNER_NOFOLLOW_SITE,
    ProgressCell::INNER_NOFOLLOW_SITE_REPEATED,
    ProgressCell::OUTER_PAGE,
    ProgressCell::OUTER_SITE,
    ProgressCell::OUTER_NOFOLLOW_PAGE,
    ProgressCell::OUTER_NOFOLLOW_SITE,
};

}  // namespace

void ProgressFigures::SetCrawlFinishedHandler(std::function<void()> handler) {
    crawlFinished = std::move(handler);
}

void ProgressFigures::ResetFigures() {
    siteTotal = 0;
    sitePosition = 0;
    pageTotal = 0;
    pagePercent.SetTotal(0);
    pagePosition = 0;
    lastPercent = 0;
    percentPending = false;
    startTime = 0;
    lastTime = 0;
    nowTime = 0;
    averagePageTime = 0.0;
    innerSiteCount = 0;
    repeatedInnerSiteCount = 0;
    innerNofollowSiteCount = 0;
    repeatedInnerNofollowSiteCount = 0;
    outerSiteCount = 0;
    outerNofollowSiteCount = 0;
}

bool ProgressFigures::Show() {
    ResetFigures();
    if (view != nullptr) {
        if (!view->CreateDialog()) {
            return false;
        }
        for (ProgressCell cell : ZERO_AT_START) {
            view->SetCellText(cell, u"0");
        }
        view->SetOkEnabled(false);
    }
    shown = true;
    okEnabled = false;
    startTime = ClockMilliseconds();
    lastTime = startTime;
    return true;
}

void ProgressFigures::SetSiteTotal(std::uint32_t total) {
    siteTotal = total;
    if (ProgressView* target = ShownView()) {
        target->SetBarRange(ProgressBar::SITE, total);
    }
    UpdateSiteText();
}

void ProgressFigures::SetSitePosition(std::uint32_t position) {
    sitePosition = position;
    if (ProgressView* target = ShownView()) {
        target->SetBarPosition(ProgressBar::SITE, position);
    }
    UpdateSiteText();
}

void ProgressFigures::UpdateSiteText() {
    if (ShownView() == nullptr) {
        return;
    }
    SetText(ProgressCell::SITE_COUNT,
            CellText().Number(sitePosition).Literal(u" / ").Number(siteTotal).View());
}

void ProgressFigures::ShowAddress(std::u16string_view text) {
    SetText(ProgressCell::ADDRESS, text);
}

void ProgressFigures::SetPageRange(std::uint32_t total) {
    // A pending percentage is of the total it was set under.
    lastPercent = LastPercent();
    percentPending = false;
    pageTotal = total;
    pagePercent.SetTotal(total);
    if (ProgressView* target = ShownView()) {
        target->SetBarRange(ProgressBar::PAGE, total);
    }
}

void ProgressFigures::SetPagePosition(std::uint32_t position) {
    ProgressView* target = ShownView();
    if (target == nullptr) {
        // A hundred steps a page, and nothing shows them: the percentage waits until read.
        pagePosition = position;
        percentPending = true;
        return;
    }
    const std::uint8_t previous = LastPercent();
    pagePosition = position;
    // The whole percentage, exactly: in floating point, position / total x 100 falls just
    // short of some whole values (29 of 100 would show 28 %). Only its low 8 bits count.
    const std::uint8_t percent = PercentOf(position);
    lastPercent = percent;
    percentPending = false;
    target->SetPageStep(position, percent > previous ? std::optional(percent) : std::nullopt);
}

void ProgressFigures::UpdateTimes() {
    nowTime = ClockMilliseconds();
    const std::uint64_t delta = nowTime - lastTime;
    averagePageTime =
        (double(sitePosition) * averagePageTime + double(delta)) / (double(sitePosition) + 1.0);
    lastTime = nowTime;
    if (ProgressView* target = ShownView()) {
        target->SetCellDuration(ProgressCell::ESTIMATED_TIME,
                                Low32Bits(double(siteTotal) * averagePageTime));
        target->SetCellDuration(ProgressCell::ELAPSED_TIME, nowTime - startTime);
    }
}

void ProgressFigures::UpdateElapsedTime() {
    if (ProgressView* target = ShownView()) {
        target->SetCellDuration(ProgressCell::ELAPSED_TIME, ClockMilliseconds() - startTime);
    }
}

void ProgressFigures::Count(std::uint32_t& counter, std::uint32_t pageValue, ProgressCell pageCell,
                            ProgressCell siteCell) {
    ++counter;
    SetNumber(pageCell, pageValue);
    SetNumber(siteCell, counter);
}

void ProgressFigures::CountInnerLink(std::uint32_t pageValue) {
    Count(innerSiteCount, pageValue, ProgressCell::INNER_PAGE, ProgressCell::INNER_SITE);
}

void ProgressFigures::CountRepeatedInnerLink(std::uint32_t pageValue) {
    Count(repeatedInnerSiteCount, pageValue, ProgressCell::INNER_PAGE_REPEATED,
          ProgressCell::INNER_SITE_REPEATED);
}

void ProgressFigures::CountInnerNofollowLink(std::uint32_t pageValue) {
    Count(innerNofollowSiteCount, pageValue, ProgressCell::INNER_NOFOLLOW_PAGE,
          ProgressCell::INNER_NOFOLLOW_SITE);
}

void ProgressFigures::CountRepeatedInnerNofollowLink(std::uint32_t pageValue) {
    Count(repeatedInnerNofollowSiteCount, pageValue, ProgressCell::INNER_NOFOLLOW_PAGE_REPEATED,
          ProgressCell::INNER_NOFOLLOW_SITE_REPEATED);
}

void ProgressFigures::CountOuterLink(std::uint32_t pageValue) {
    Count(outerSiteCount, pageValue, ProgressCell::OUTER_PAGE, ProgressCell::OUTER_SITE);
}

void ProgressFigures::CountOuterNofollowLink(std::uint32_t pageValue) {
    Count(outerNofollowSiteCount, pageValue, ProgressCell::OUTER_NOFOLLOW_PAGE,
          ProgressCell::OUTER_NOFOLLOW_SITE);
}

void ProgressFigures::SetInnerSiteCount(std::uint32_t count) { innerSiteCount = count; }

void ProgressFigures::ClearInnerPageCells() {
    for (ProgressCell cell :
         {ProgressCell::INNER_PAGE, ProgressCell::INNER_PAGE_REPEATED,
          ProgressCell::INNER_NOFOLLOW_PAGE, ProgressCell::INNER_NOFOLLOW_PAGE_REPEATED}) {
        SetText(cell, u"0");
    }
}

void ProgressFigures::EnableOk() {
    // The page bar ends full, also after a crawl that read no page to its end.
    if (pageTotal == 0) SetPageRange(1);
    SetPagePosition(pageTotal);
    okEnabled = true;
    if (ProgressView* target = ShownView()) {
        target->SetOkEnabled(true);
    }
}

void ProgressFigures::Close() {
    if (shown) {
        if (view != nullptr) {
            view->DestroyDialog();
        }
        shown = false;
        okEnabled = false;
    }
    if (crawlFinished) {
        crawlFinished();
    }
}

void ProgressFigures::SetText(ProgressCell cell, std::u16string_view text) {
    if (ProgressView* target = ShownView()) {
        target->SetCellText(cell, text);
    }
}

void ProgressFigures::SetNumber(ProgressCell cell, std::uint32_t value) {
    if (ProgressView* target = ShownView()) {
        target->SetCellNumber(cell, value);
    }
}

}  // namespace bw
