#include "platform/window/window_edge.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

#include "platform/window/window_styles.h"

namespace bw {

namespace {

// The classic three-dimensional colours.
constexpr QColor SHADOW{0xA0, 0xA0, 0xA0};
constexpr QColor HIGHLIGHT{0xFF, 0xFF, 0xFF};
constexpr QColor DARK_SHADOW{0x69, 0x69, 0x69};
constexpr QColor LIGHT{0xE3, 0xE3, 0xE3};

// One-pixel ring of rect: topLeft along the top and left, bottomRight along the bottom and
// right, the two corners where they meet going to bottomRight.
void DrawRing(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.fillRect(rect.left(), rect.top(), rect.width() - 1, 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height() - 1, topLeft);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
}

// A transparent child covering its owner that paints only the edge; it follows the owner's
// size. While the owner has the keyboard focus the outer ring shows it, in the highlight
// colour.
class SunkenEdge final : public QWidget {
  public:
    SunkenEdge(QWidget* owner, int width) : QWidget(owner), width(width) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(owner->rect());
        owner->installEventFilter(this);
        show();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return false;
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            update();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (parentWidget()->hasFocus()) {
            const QColor focus = palette().color(QPalette::Highlight);
            DrawRing(painter, rect(), focus, focus);
        } else {
            DrawRing(painter, rect(), SHADOW, HIGHLIGHT);
        }
        if (width > 1) DrawRing(painter, rect().adjusted(1, 1, -1, -1), DARK_SHADOW, LIGHT);
    }

  private:
    int width;
};

}  // namespace

int EdgeWidth(std::uint32_t exStyle) {
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) return 2;
    if ((exStyle & WS_EX_STATICEDGE) != 0) return 1;
    return 0;
}

void ApplyWindowEdge(QWidget* widget, std::uint32_t exStyle) {
    const int width = EdgeWidth(exStyle);
    if (auto* frame = qobject_cast<QFrame*>(widget); frame != nullptr) {
        // A plain box as wide as the edge keeps labels, views with their scroll bars and client
        // areas inside it; the edge is painted over the box.
        frame->setFrameStyle(width == 0 ? QFrame::NoFrame : QFrame::Box | QFrame::Plain);
        frame->setLineWidth(width);
    }
    if (width > 0) new SunkenEdge(widget, width);
}

}  // namespace bw
