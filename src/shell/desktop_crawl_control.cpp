#include "shell/desktop_crawl_control.h"

#include "platform/services/clock.h"
#include "platform/window/message_loop.h"

namespace bw {

void DesktopCrawlControl::Begin() {
    running = true;
    stopRequested = false;
    lastBreath = CoarseClockMilliseconds();
}

void DesktopCrawlControl::RequestStop() {
    if (running) stopRequested = true;
}

void DesktopCrawlControl::Breathe() {
    if (CoarseClockMilliseconds() - lastBreath < BREATH_INTERVAL_MS) return;
    if (tick) tick();
    ServeWaitingMessages();
    // Counted from the end of the turn: the crawl gets its share however long serving took.
    lastBreath = CoarseClockMilliseconds();
}

}  // namespace bw
