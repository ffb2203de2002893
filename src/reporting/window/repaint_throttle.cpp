#include "reporting/window/repaint_throttle.h"

#include "platform/services/clock.h"
#include "platform/window/window_api.h"

namespace bw {

void RepaintThrottle::PaintWhenDue(WindowHandle window) {
    if (lastPaint && CoarseClockMilliseconds() - *lastPaint < INTERVAL_MS) return;
    Painted(coverage == Coverage::MARKED_PARTS ? PaintMarkedParts(window) : UpdateWindow(window));
}

void RepaintThrottle::PaintNow(WindowHandle window) { Painted(UpdateWindow(window)); }

void RepaintThrottle::Painted(bool painted) {
    if (painted) {
        unpainted = false;
        lastPaint = CoarseClockMilliseconds();
    }
}

}  // namespace bw
