// "msctls_progress32": a progress bar without text. Ranges beyond the int range are
// scaled down so that large totals still fill the bar proportionally; an empty range
// shows an empty bar. Assistive technology reads the position and range it shows.

#include <algorithm>
#include <climits>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include "platform/window/control_factories.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_refresh.h"

namespace bw {

namespace {

// Paints the range and position it was last given. QProgressBar::setValue measures and
// often paints at once; here a new position costs nothing until the window holding the bar
// is painted, so a crawl can report every step of a page.
class LazyProgressBar final : public QProgressBar {
  public:
    LazyProgressBar(WindowHandle handle, QWidget* parent) : QProgressBar(parent), handle(handle) {}

    // What the bar shows, with the values its owner holds back handed over first.
    int ShownTotal() const {
        (void)RefreshedRecord(handle);
        return shownTotal;
    }
    int ShownDone() const {
        (void)RefreshedRecord(handle);
        return shownDone;
    }

    void Show(int total, int done) {
        if (total == shownTotal && done == shownDone) return;
        shownTotal = total;
        shownDone = done;
        if (!paintAsked) {
            paintAsked = true;
            update();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        paintAsked = false;
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.minimum = 0;
        option.maximum = shownTotal;
        option.progress = shownDone;
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }

  private:
    WindowHandle handle;
    int shownTotal = 100;
    int shownDone = 0;
    bool paintAsked = false;  // update() was called and no paint has come since
};

// The bar as assistive technology sees it: QProgressBar's own value is never set (setting it
// paints), so the value and range come from what the bar shows.
class ProgressBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ProgressBarAccessible(LazyProgressBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar), bar(bar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
        const int total = bar->ShownTotal();
        const int percent = total <= 0 ? 0 : static_cast<int>(100LL * bar->ShownDone() / total);
        return QString::number(percent) + QStringLiteral(" %");
    }
    QVariant currentValue() const override { return bar->ShownDone(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar->ShownTotal(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    LazyProgressBar* bar;
};

QAccessibleInterface* MakeProgressBarAccessible(const QString&, QObject* object) {
    auto* bar = dynamic_cast<LazyProgressBar*>(object);
    return bar == nullptr ? nullptr : new ProgressBarAccessible(bar);
}

class ProgressBarControl final : public TextlessControl {
  public:
    explicit ProgressBarControl(const ControlContext& context)
        : bar(new LazyProgressBar(context.handle, context.parentWidget)) {
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(MakeProgressBarAccessible);
            return true;
        }();
        (void)factoryInstalled;
        bar->setTextVisible(false);
    }
    QWidget* Widget() override { return bar; }
    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        switch (message) {
            case PBM_SETRANGE32:
                minimum = static_cast<std::int64_t>(static_cast<std::uint32_t>(wParam));
                maximum = static_cast<std::int64_t>(static_cast<std::uint32_t>(lParam));
                if (maximum < minimum) maximum = minimum;
                Apply();
                result = 0;
                return true;
            case PBM_SETPOS:
                result = static_cast<LResult>(position);
                position = static_cast<std::int64_t>(static_cast<std::uint32_t>(wParam));
                Apply();
                return true;
            case PBM_GETPOS:
                result = static_cast<LResult>(position);
                return true;
            case PBM_GETRANGE:
                result = static_cast<LResult>(wParam != 0 ? minimum : maximum);
                return true;
            default:
                return false;
        }
    }

  private:
    void Apply() {
        std::int64_t span = std::max<std::int64_t>(maximum - minimum, 1);
        std::int64_t shown = std::clamp(position, minimum, minimum + span) - minimum;
        if (span > INT_MAX) {
            std::int64_t scale = span / INT_MAX + 1;
            span /= scale;
            shown /= scale;
        }
        bar->Show(static_cast<int>(span), static_cast<int>(shown));
    }

    LazyProgressBar* bar;
    std::int64_t minimum = 0;
    std::int64_t maximum = 100;
    std::int64_t position = 0;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeProgressBarControl(const ControlContext& context) {
    return std::make_unique<ProgressBarControl>(context);
}

}  // namespace bw
