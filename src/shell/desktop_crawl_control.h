#pragma once
// How the desktop program's crawls, which run on the window thread, keep the windows live and
// hear the user: between a crawl's steps and while it waits, the event loop is served (at most
// every BREATH_INTERVAL_MS, by the coarse clock, so that a fast local crawl pays next to
// nothing for it), and a stop asked by the progress dialog or by quitting ends the crawl at its
// next step. User-interface thread only.

#include <cstdint>
#include <functional>

#include "crawl/crawl_control.h"

namespace bw {

class DesktopCrawlControl final : public CrawlControl {
  public:
    static constexpr std::uint64_t BREATH_INTERVAL_MS = 40;

    // tick runs at every turn, before the events are served (the elapsed time it shows
    // changes while a page takes long).
    explicit DesktopCrawlControl(std::function<void()> tick) : tick(std::move(tick)) {}

    // A crawl starts: nothing is asked of it yet.
    void Begin();
    // The crawl's driver has returned.
    void End() { running = false; }
    [[nodiscard]] bool Running() const { return running; }
    // Asks the running crawl to end; nothing when none runs.
    void RequestStop();

    [[nodiscard]] bool StopRequested() const override { return stopRequested; }
    void Breathe() override;

  private:
    std::function<void()> tick;
    bool running = false;
    bool stopRequested = false;
    std::uint64_t lastBreath = 0;
};

}  // namespace bw
