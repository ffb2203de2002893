// "Static": a text label. SS_CENTER and SS_RIGHT align it; SS_EDITCONTROL wraps words.
// A crawl sets some labels once per link; QLabel::setText lays out, schedules a paint and
// tells accessibility each time, so a new text is only kept until the label is painted.

#include <QLabel>

#include "platform/window/control_factories.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

// Shows the text it was last given from its next paint on; reads give that text at once.
class LazyLabel final : public QLabel {
  public:
    using QLabel::QLabel;

    void SetPendingText(const QString& text) {
        pendingText = text;
        if (!pending) {
            pending = true;
            update();
        }
    }
    QString CurrentText() const { return pending ? pendingText : text(); }
    QSize sizeHint() const override {
        const_cast<LazyLabel*>(this)->ApplyPendingText();
        return QLabel::sizeHint();
    }

  protected:
    bool event(QEvent* event) override {
        ApplyPendingText();
        return QLabel::event(event);
    }

  private:
    void ApplyPendingText() {
        if (!pending) return;
        pending = false;
        setText(pendingText);
        pendingText.clear();
    }

    QString pendingText;
    bool pending = false;
};

class StaticControl final : public BuiltinControl {
  public:
    explicit StaticControl(const ControlContext& context)
        : label(new LazyLabel(context.parentWidget)) {
        label->setTextFormat(Qt::PlainText);
        bool wraps = (context.style & SS_EDITCONTROL) != 0;
        label->setWordWrap(wraps);
        Qt::Alignment horizontal = Qt::AlignLeft;
        if ((context.style & 0x3) == SS_CENTER) horizontal = Qt::AlignHCenter;
        if ((context.style & 0x3) == SS_RIGHT) horizontal = Qt::AlignRight;
        label->setAlignment(horizontal | (wraps ? Qt::AlignTop : Qt::AlignVCenter));
        // Text beside an edge keeps two pixels from it.
        if (EdgeWidth(context.exStyle) > 0) label->setIndent(2);
    }
    QWidget* Widget() override { return label; }
    bool Handle(MessageId, WParam, LParam, LResult&) override { return false; }
    void SetText(const QString& text) override { label->SetPendingText(text); }
    void SetInitialText(const QString& text) override { label->setText(text); }
    QString Text() const override { return label->CurrentText(); }

  private:
    LazyLabel* label;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeStaticControl(const ControlContext& context) {
    return std::make_unique<StaticControl>(context);
}

}  // namespace bw
