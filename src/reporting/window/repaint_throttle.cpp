#include "reporting/window/repaint_throttle.h"

#include "platform/services/clock.h"
#include "platform/window/window_api.h"

namespace bw {

void RepaintThrottle::PaintWhenDue(WindowHandle window) {
    if (!lastPaint || CoarseClockMilliseconds() - *lastPaint >= INTERVAL_MS) {
        PaintNow(window);
    }
}

void RepaintThrottle::PaintNow(WindowHandle window) {
    if (UpdateWindow(window)) {
        unpainted = false;
        lastPaint = CoarseClockMilliseconds();
    }
}

}  // namespace bw
