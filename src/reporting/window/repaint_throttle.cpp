#include "reporting/window/repaint_throttle.h"

#include "platform/services/clock.h"
#include "platform/window/window_api.h"

namespace bw {

void RepaintThrottle::Changed(WindowHandle window) {
    unpainted = true;
    if (!lastPaint || ClockMilliseconds() - *lastPaint >= INTERVAL_MS) {
        PaintNow(window);
    }
}

void RepaintThrottle::PaintNow(WindowHandle window) {
    if (UpdateWindow(window)) {
        unpainted = false;
        lastPaint = ClockMilliseconds();
    }
}

}  // namespace bw
