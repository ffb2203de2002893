// "Static": a text label. SS_CENTER and SS_RIGHT align it; SS_EDITCONTROL wraps words.
// A crawl sets some labels once per link; QLabel::setText lays out, schedules a paint and
// tells accessibility each time, so a new text is only kept until the label is painted.

#include <string>
#include <string_view>

#include <QLabel>

#include "platform/window/builtin_control.h"
#include "platform/window/control_factories.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

// Shows the text it was last given from its next paint on; reads give that text at once.
// The text is kept as it came and converted once, when it is shown or read.
class LazyLabel final : public QLabel {
  public:
    using QLabel::QLabel;

    void SetPendingText(std::u16string_view text) {
        pendingText.assign(text);
        if (!pending) {
            pending = true;
            update();
        }
    }
    QString CurrentText() const { return pending ? ToQString(pendingText) : text(); }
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
        setText(ToQString(pendingText));
    }

    std::u16string pendingText;  // keeps its room: a crawl sets the same labels again and again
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
    void SetText(const QString& text) override { label->SetPendingText(ToU16(text)); }
    void SetTextUnits(std::u16string_view text) override { label->SetPendingText(text); }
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
