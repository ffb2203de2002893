// Windows changed while a crawl holds up the event loop are painted at once, a burst of
// changes costing one paint.
#include "reporting/window/repaint_throttle.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "host_windows.h"
#include "platform/services/fake_time.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A shown label whose paints are counted, a fake clock and a fresh throttle.
class RepaintThrottleTest : public ::testing::Test {
  protected:
    test::FakeTime time;
    test::HostWindows host;
    const WindowHandle label = CreateWindowEx(0, u"Static", u"0 / 0", WS_CHILD | WS_VISIBLE, 10, 10,
                                              120, 20, host.SourcePanel(), 0);
    PaintCounter counter{ShownWidget(label)};
    RepaintThrottle throttle;

  private:
    static QWidget* ShownWidget(WindowHandle window) {
        test::ProcessEvents();
        return WidgetOf(window);
    }
};

TEST_F(RepaintThrottleTest, PaintsAtOnceThenAtMostOncePerInterval) {
    throttle.Changed(label);
    EXPECT_EQ(counter.paints, 1) << "the first change is painted without the event loop";
    for (int change = 0; change < 10; ++change) {
        time.Advance(RepaintThrottle::INTERVAL_MS / 10 - 1);
        throttle.Changed(label);
    }
    EXPECT_EQ(counter.paints, 1) << "a burst within the interval waits";
    time.Advance(RepaintThrottle::INTERVAL_MS);
    throttle.Changed(label);
    EXPECT_EQ(counter.paints, 2);
    throttle.PaintNow(label);
    EXPECT_EQ(counter.paints, 3);
}

// A value that is shown already paints only to bring in an earlier change still waiting.
TEST_F(RepaintThrottleTest, UnchangedValuesPaintOnlyWhatIsStillWaiting) {
    throttle.Changed(label);
    time.Advance(RepaintThrottle::INTERVAL_MS);
    throttle.Unchanged(label);
    EXPECT_EQ(counter.paints, 1) << "nothing waits after the first paint";
    throttle.Changed(label);  // painted: the interval has passed
    time.Advance(1);
    throttle.Changed(label);  // waits
    throttle.Unchanged(label);
    EXPECT_EQ(counter.paints, 2);
    time.Advance(RepaintThrottle::INTERVAL_MS);
    throttle.Unchanged(label);
    EXPECT_EQ(counter.paints, 3) << "the waiting change is painted";
    time.Advance(RepaintThrottle::INTERVAL_MS);
    throttle.Unchanged(label);
    EXPECT_EQ(counter.paints, 3);
}

// Changes that come by the hundred per page look at the clock at every FREQUENT_CHECK-th
// one; any other change looks at once.
TEST_F(RepaintThrottleTest, FrequentChangesLookAtTheClockEveryFewCalls) {
    throttle.Changed(label, true);
    EXPECT_EQ(counter.paints, 1) << "the first change is painted at once";
    time.Advance(RepaintThrottle::INTERVAL_MS);
    for (unsigned change = 1; change < RepaintThrottle::FREQUENT_CHECK; ++change) {
        throttle.Changed(label, true);
    }
    EXPECT_EQ(counter.paints, 1);
    throttle.Changed(label, true);
    EXPECT_EQ(counter.paints, 2);

    throttle.Changed(label, true);
    time.Advance(RepaintThrottle::INTERVAL_MS);
    throttle.Changed(label);
    EXPECT_EQ(counter.paints, 3);
    time.Advance(RepaintThrottle::INTERVAL_MS);
    for (unsigned change = 0; change < RepaintThrottle::FREQUENT_CHECK; ++change) {
        throttle.Unchanged(label, true);
    }
    EXPECT_EQ(counter.paints, 3) << "nothing waits";
}

}  // namespace
}  // namespace bw
