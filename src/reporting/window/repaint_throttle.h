#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/window_types.h"

namespace bw {

// A crawl serves the event loop only now and then, so the windows it changes are painted from
// the calls that change them; this paints a window at most once per INTERVAL_MS so that a
// burst of changes costs one paint. A crawl reports hundreds of changes per page, so times come
// from CoarseClockMilliseconds.
class RepaintThrottle {
  public:
    // What a throttled paint covers: the whole window, or only what of it is marked for
    // painting (a dialog whose controls mark themselves when their values change, so that
    // the labels and frame that stay as they were are not drawn again).
    enum class Coverage : std::uint8_t { WHOLE_WINDOW, MARKED_PARTS };

    static constexpr std::uint64_t INTERVAL_MS = 40;
    // Changes that come by the hundred per page (frequent) read the clock at every
    // FREQUENT_CHECK-th one only, a few microseconds apart in a fast crawl.
    static constexpr unsigned FREQUENT_CHECK = 16;

    explicit RepaintThrottle(Coverage coverage = Coverage::WHOLE_WINDOW) : coverage(coverage) {}

    // Paints window now, as far as the coverage goes, unless it was painted less than
    // INTERVAL_MS ago. A frequent change
    // after the first paint looks at the clock only when FREQUENT_CHECK of them have come
    // since it last did.
    void Changed(WindowHandle window, bool frequent = false) {
        unpainted = true;
        if (frequent && lastPaint && --frequentUntilCheck != 0) return;
        frequentUntilCheck = FREQUENT_CHECK;
        PaintWhenDue(window);
    }
    // A value arrived that the window shows already: as Changed while an earlier change is
    // still unpainted, nothing otherwise.
    void Unchanged(WindowHandle window, bool frequent = false) {
        if (unpainted) Changed(window, frequent);
    }
    // Paints window now, whole.
    void PaintNow(WindowHandle window);

  private:
    void PaintWhenDue(WindowHandle window);
    void Painted(bool painted);

    Coverage coverage;
    std::optional<std::uint64_t> lastPaint;
    bool unpainted = false;  // a change came after the last paint
    unsigned frequentUntilCheck = FREQUENT_CHECK;
};

}  // namespace bw
