#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/window_types.h"

namespace bw {

// A crawl keeps the event loop waiting, so the windows it changes are painted from the
// calls that change them; this paints a window at most once per INTERVAL_MS so that a burst
// of changes costs one paint. A crawl reports hundreds of changes per page, so times come
// from CoarseClockMilliseconds.
class RepaintThrottle {
  public:
    static constexpr std::uint64_t INTERVAL_MS = 40;

    // Paints window now unless it was painted less than INTERVAL_MS ago.
    void Changed(WindowHandle window);
    // A value arrived that the window shows already: as Changed while an earlier change is
    // still unpainted, nothing otherwise.
    void Unchanged(WindowHandle window) {
        if (unpainted) Changed(window);
    }
    // Paints window now.
    void PaintNow(WindowHandle window);

  private:
    std::optional<std::uint64_t> lastPaint;
    bool unpainted = false;  // a change came after the last paint
};

}  // namespace bw
