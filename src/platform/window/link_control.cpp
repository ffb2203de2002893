// "SysLink": text with anchors. A click on an anchor reports NM_CLICK, Enter on a focused
// anchor NM_RETURN, each with a LinkNotify that carries the anchor's address.

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

#include "platform/window/control_factories.h"
#include "platform/window/link_markup.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

class LinkControl final : public BuiltinControl, public QObject {
  public:
    explicit LinkControl(const ControlContext& context)
        : handle(context.handle), label(new QLabel(context.parentWidget)) {
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setOpenExternalLinks(false);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->installEventFilter(this);
        QObject::connect(label, &QLabel::linkActivated, this,
                         [this](const QString& link) { Activate(link); });
    }
    QWidget* Widget() override { return label; }
    bool Handle(MessageId, WParam, LParam, LResult&) override { return false; }
    void SetText(const QString& text) override {
        markupText = text;
        markup = ParseLinkMarkup(text);
        label->setText(markup.richText);
    }
    QString Text() const override { return markupText; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            byKeyboard = key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (event->type() == QEvent::MouseButtonPress) {
            byKeyboard = false;
        }
        return false;
    }

  private:
    void Activate(const QString& link) {
        bool valid = false;
        int index = link.mid(1).toInt(&valid);
        if (!valid || index < 0 || static_cast<std::size_t>(index) >= markup.urls.size()) return;
        LinkNotify notify;
        notify.header.code = byKeyboard ? NM_RETURN : NM_CLICK;
        notify.link = index;
        std::u16string url = markup.urls[static_cast<std::size_t>(index)].toStdU16String();
        url.resize(std::min<std::size_t>(url.size(), LINK_URL_CAPACITY - 1));
        std::copy(url.begin(), url.end(), notify.url);
        byKeyboard = false;
        NotifyParent(handle, notify.header);
    }

    WindowHandle handle;
    QLabel* label;
    QString markupText;
    LinkMarkup markup;
    bool byKeyboard = false;
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeLinkControl(const ControlContext& context) {
    return std::make_unique<LinkControl>(context);
}

}  // namespace bw
