#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// The progress display as the crawl drivers and link extraction see it: the operations of
// the "Site Parsing" dialog. ProgressFigures implements it for the program; tests may
// implement it with a recorder.
class CrawlProgress {
  public:
    virtual ~CrawlProgress() = default;

    // Sets every figure and count to 0.
    virtual void ResetFigures() = 0;
    // Opens the display from reset figures. Failure: false, nothing shown.
    [[nodiscard]] virtual bool Show() = 0;

    virtual void SetSiteTotal(std::uint32_t total) = 0;
    virtual void SetSitePosition(std::uint32_t position) = 0;
    // The address or path of the page in hand.
    virtual void ShowAddress(std::u16string_view text) = 0;
    // The length of the page text about to be scanned.
    virtual void SetPageRange(std::uint32_t total) = 0;
    virtual void SetPagePosition(std::uint32_t position) = 0;
    // Updates the estimated and elapsed times; called once per page.
    virtual void UpdateTimes() = 0;

    // Each adds one to its site count and shows pageValue (the caller's running count of
    // that kind of link on the current page) and the site count.
    virtual void CountInnerLink(std::uint32_t pageValue) = 0;
    virtual void CountRepeatedInnerLink(std::uint32_t pageValue) = 0;
    virtual void CountInnerNofollowLink(std::uint32_t pageValue) = 0;
    virtual void CountRepeatedInnerNofollowLink(std::uint32_t pageValue) = 0;
    virtual void CountOuterLink(std::uint32_t pageValue) = 0;
    virtual void CountOuterNofollowLink(std::uint32_t pageValue) = 0;
    // Presets the inner site count (no text changes).
    virtual void SetInnerSiteCount(std::uint32_t count) = 0;
    // Shows 0 in the inner rows' page cells, at the end of each page.
    virtual void ClearInnerPageCells() = 0;

    // The crawl ended normally: the user may now confirm the end.
    virtual void EnableOk() = 0;
    // Closes the display (if open) and reports the end of the crawl.
    virtual void Close() = 0;
};

}  // namespace bw
