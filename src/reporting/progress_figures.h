#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "reporting/crawl_progress.h"
#include "reporting/progress_view.h"
#include "reporting/whole_percent.h"

namespace bw {

// The figures of the "Site Parsing" dialog and the rules that turn them into the texts,
// bar ranges and positions it shows. Times come from ClockMilliseconds (platform/services).
// Writes go to the attached ProgressView; without one the figures are kept alone.
class ProgressFigures final : public CrawlProgress {
  public:
    ProgressFigures() = default;

    // The view must stay alive until it is detached (nullptr) or this object is destroyed.
    void AttachView(ProgressView* newView) { view = newView; }
    // Called by Close after the window is gone: tells the source panel the crawl is over.
    void SetCrawlFinishedHandler(std::function<void()> handler);

    void ResetFigures() override;
    // Resets the figures, creates the dialog through the view, shows "0" in the seven
    // cells that start so, disables OK and starts the clock. Failure: false.
    [[nodiscard]] bool Show() override;
    void SetSiteTotal(std::uint32_t total) override;
    void SetSitePosition(std::uint32_t position) override;
    // Shows "position / total" beside the site bar.
    void UpdateSiteText();
    void ShowAddress(std::u16string_view text) override;
    void SetPageRange(std::uint32_t total) override;
    // Moves the page bar; the percentage text is rewritten only when the whole percentage
    // rises above the previous call's. Without a view to show them, only the position is
    // kept and the percentage is worked out when it is read.
    void SetPagePosition(std::uint32_t position) override;
    // Running mean of the time per page; estimated time = site total x mean, elapsed since Show.
    void UpdateTimes() override;
    // Shows the time elapsed since Show, between pages (a front end that serves its windows
    // while a page takes long). Nothing while the display is closed.
    void UpdateElapsedTime();
    void CountInnerLink(std::uint32_t pageValue) override;
    void CountRepeatedInnerLink(std::uint32_t pageValue) override;
    void CountInnerNofollowLink(std::uint32_t pageValue) override;
    void CountRepeatedInnerNofollowLink(std::uint32_t pageValue) override;
    void CountOuterLink(std::uint32_t pageValue) override;
    void CountOuterNofollowLink(std::uint32_t pageValue) override;
    void SetInnerSiteCount(std::uint32_t count) override;
    void ClearInnerPageCells() override;
    // Fills the page bar (100 %) and enables OK.
    void EnableOk() override;
    // Destroys the dialog if it is shown, then runs the crawl-finished handler (also when
    // nothing was shown).
    void Close() override;

    bool IsShown() const { return shown; }
    bool IsOkEnabled() const { return okEnabled; }
    std::uint32_t SiteTotal() const { return siteTotal; }
    std::uint32_t SitePosition() const { return sitePosition; }
    std::uint32_t PageTotal() const { return pageTotal; }
    std::uint32_t PagePosition() const { return pagePosition; }
    // The whole percentage of the last page position (its low 8 bits), of the page total
    // that held when the position was set.
    std::uint8_t LastPercent() const {
        return percentPending ? PercentOf(pagePosition) : lastPercent;
    }
    double AveragePageTime() const { return averagePageTime; }
    std::uint32_t InnerSiteCount() const { return innerSiteCount; }

  private:
    void Count(std::uint32_t& counter, std::uint32_t pageValue, ProgressCell pageCell,
               ProgressCell siteCell);
    // The low 8 bits of the whole percentage that position is of pageTotal.
    std::uint8_t PercentOf(std::uint32_t position) const {
        return static_cast<std::uint8_t>(pagePercent.Of(position) & 0xFF);
    }
    // The view while the dialog is shown; null otherwise.
    ProgressView* ShownView() const { return shown ? view : nullptr; }
    void SetText(ProgressCell cell, std::u16string_view text);
    void SetNumber(ProgressCell cell, std::uint32_t value);

    ProgressView* view = nullptr;
    std::function<void()> crawlFinished;
    bool shown = false;
    bool okEnabled = false;

    std::uint32_t siteTotal = 0;
    std::uint32_t sitePosition = 0;
    std::uint32_t pageTotal = 0;
    WholePercent pagePercent;  // of pageTotal
    std::uint32_t pagePosition = 0;
    std::uint8_t lastPercent = 0;  // stale while percentPending
    bool percentPending = false;   // pagePosition moved while no view showed it
    std::uint64_t startTime = 0;
    std::uint64_t lastTime = 0;
    std::uint64_t nowTime = 0;
    double averagePageTime = 0.0;

    std::uint32_t innerSiteCount = 0;
    std::uint32_t repeatedInnerSiteCount = 0;
    std::uint32_t innerNofollowSiteCount = 0;
    std::uint32_t repeatedInnerNofollowSiteCount = 0;
    std::uint32_t outerSiteCount = 0;
    std::uint32_t outerNofollowSiteCount = 0;
};

}  // namespace bw
