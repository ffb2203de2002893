// "Static": a text label. SS_CENTER and SS_RIGHT align it; SS_EDITCONTROL wraps words.

#include <QLabel>

#include "platform/window/control_factories.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

class StaticControl final : public BuiltinControl {
  public:
    explicit StaticControl(const ControlContext& context)
        : label(new QLabel(context.parentWidget)) {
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
    void SetText(const QString& text) override { label->setText(text); }
    QString Text() const override { return label->text(); }

  private:
    QLabel* label;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeStaticControl(const ControlContext& context) {
    return std::make_unique<StaticControl>(context);
}

}  // namespace bw
