// "msctls_statusbar32": a status bar that docks itself along the bottom of its parent's
// client area, whatever position it is given, and stays there as the parent changes size.

#include <QEvent>
#include <QStatusBar>

#include "platform/window/control_factories.h"

namespace bw {

namespace {

inline constexpr int STATUS_BAR_HEIGHT = 22;

class StatusBarControl final : public BuiltinControl, public QObject {
  public:
    explicit StatusBarControl(const ControlContext& context)
        : bar(new QStatusBar(context.parentWidget)) {
        bar->setSizeGripEnabled(false);
        if (context.parentWidget != nullptr) context.parentWidget->installEventFilter(this);
    }
    QWidget* Widget() override { return bar; }
    void Place(int, int, int, int) override {
        QWidget* parent = bar->parentWidget();
        if (parent == nullptr) return;
        bar->setGeometry(0, parent->height() - STATUS_BAR_HEIGHT, parent->width(),
                         STATUS_BAR_HEIGHT);
    }
    bool Handle(MessageId, WParam, LParam, LResult&) override { return false; }
    void SetText(const QString& text) override { bar->showMessage(text); }
    QString Text() const override { return bar->currentMessage(); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) Place(0, 0, 0, 0);
        return false;
    }

  private:
    QStatusBar* bar;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeStatusBarControl(const ControlContext& context) {
    return std::make_unique<StatusBarControl>(context);
}

}  // namespace bw
