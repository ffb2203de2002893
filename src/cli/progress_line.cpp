#include "cli/progress_line.h"

#include <cstdio>

#include "platform/services/clock.h"

namespace bw {
namespace {

// "H:MM:SS", the hours as many digits as they take.
std::string ClockText(std::uint64_t milliseconds) {
    const std::uint64_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

}  // namespace

std::string ProgressLine::Text() const {
    const double rate = elapsedMs == 0 ? 0.0 : double(pagesDone) * 1000.0 / double(elapsedMs);
    char figures[96];
    std::snprintf(figures, sizeof figures, "%u of %u pages, %.1f pages/s", pagesDone, pagesKnown,
                  rate);
    return std::string(figures) + ", elapsed " + ClockText(elapsedMs) + ", estimated " +
           ClockText(estimatedMs);
}

void ProgressLine::Refresh() {
    if (open && lastShown) ShowWhenDue();
}

bool ProgressLine::CreateDialog() {
    open = true;
    pagesDone = 0;
    pagesKnown = 0;
    startMs = CoarseClockMilliseconds();
    elapsedMs = 0;
    estimatedMs = 0;
    lastShown.reset();
    return true;
}

void ProgressLine::DestroyDialog() {
    open = false;
    if (lineShown) {
        write("\r\x1b[K");
        lineShown = false;
    }
}

void ProgressLine::SetCellDuration(ProgressCell cell, std::uint64_t milliseconds) {
    if (cell == ProgressCell::ESTIMATED_TIME) estimatedMs = milliseconds;
}

void ProgressLine::SetBarRange(ProgressBar bar, std::uint32_t total) {
    if (bar == ProgressBar::SITE) pagesKnown = total;
}

void ProgressLine::SetBarPosition(ProgressBar bar, std::uint32_t position) {
    if (bar != ProgressBar::SITE) return;
    pagesDone = position;
    ShowWhenDue();
}

void ProgressLine::ShowWhenDue() {
    const std::uint64_t now = CoarseClockMilliseconds();
    elapsedMs = now - startMs;
    const std::uint64_t interval =
        style == ProgressStyle::LIVE ? LIVE_INTERVAL_MS : PLAIN_INTERVAL_MS;
    if (lastShown && now - *lastShown < interval) return;
    lastShown = now;
    if (style == ProgressStyle::LIVE) {
        write("\r" + Text() + "\x1b[K");
        lineShown = true;
    } else {
        write(Text() + "\n");
    }
}

}  // namespace bw
