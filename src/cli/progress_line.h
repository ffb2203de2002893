#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "reporting/progress_view.h"

namespace bw {

// How the progress reaches standard error.
enum class ProgressStyle : std::uint8_t {
    LIVE,   // a terminal: one line, rewritten in place
    PLAIN,  // a file or a pipe: whole lines, a few seconds apart
};

// The batch program's progress display: what the crawl's progress figures would show in the
// "Site Parsing" dialog, cut to one line of pages done of pages known, pages per second,
// elapsed and estimated time:
//   "120 of 480 pages, 39.8 pages/s, elapsed 0:00:03, estimated 0:00:12"
// The line is shown when a page is done: LIVE rewrites it in place at most every
// LIVE_INTERVAL_MS and clears it when the display closes; PLAIN writes it for the first page
// and then at most every PLAIN_INTERVAL_MS. The elapsed time counts from CreateDialog on
// CoarseClockMilliseconds; the estimate is the figures'.
class ProgressLine final : public ProgressView {
  public:
    static constexpr std::uint64_t LIVE_INTERVAL_MS = 200;
    static constexpr std::uint64_t PLAIN_INTERVAL_MS = 5000;

    // write takes the bytes for standard error.
    ProgressLine(ProgressStyle style, std::function<void(std::string_view)> write)
        : style(style), write(std::move(write)) {}

    // The line as the figures stand, without control characters.
    std::string Text() const;
    // Shows the line again when its interval has passed, so that the elapsed time moves
    // while a page takes long (the crawl's turns between and during its steps); nothing
    // before the first page has shown it.
    void Refresh();

    bool CreateDialog() override;
    void DestroyDialog() override;
    void SetCellText(ProgressCell, std::u16string_view) override {}
    void SetCellNumber(ProgressCell, std::uint32_t) override {}
    void SetCellDuration(ProgressCell cell, std::uint64_t milliseconds) override;
    void SetBarRange(ProgressBar bar, std::uint32_t total) override;
    void SetBarPosition(ProgressBar bar, std::uint32_t position) override;
    void SetPageStep(std::uint32_t, std::optional<std::uint8_t>) override {}
    void SetOkEnabled(bool) override {}

  private:
    // Shows the line when its interval has passed since it was last shown.
    void ShowWhenDue();
    bool open = false;  // between CreateDialog and DestroyDialog

    ProgressStyle style;
    std::function<void(std::string_view)> write;
    std::uint32_t pagesDone = 0;
    std::uint32_t pagesKnown = 0;
    std::uint64_t startMs = 0;
    std::uint64_t elapsedMs = 0;
    std::uint64_t estimatedMs = 0;
    std::optional<std::uint64_t> lastShown;  // when the line was shown last
    bool lineShown = false;                  // LIVE: a line stands that closing clears
};

}  // namespace bw
