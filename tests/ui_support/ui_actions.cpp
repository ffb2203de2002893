#include "ui_support/ui_actions.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/window/window_widgets.h"

namespace bw::test {

namespace {

QWidget* InputTarget(WindowHandle window) {
    QWidget* client = ClientWidgetOf(window);
    if (client == nullptr) return nullptr;
    // A control's widget may delegate input to an inner widget (a tree's viewport).
    if (auto* area = client->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"))) {
        return area;
    }
    return client;
}

// The offscreen platform draws no window frame: add a plain border and a caption with the
// title, so that a picture shows the window as a desktop would.
QPixmap WithCaption(const QPixmap& content, const QString& title) {
    constexpr int BORDER = 3;
    constexpr int CAPTION = 23;
    // Drawn in the window's own pixels: at a scaled screen's ratio the picture is as sharp.
    const qreal ratio = content.devicePixelRatio();
    const QSize size = content.deviceIndependentSize().toSize();
    QPixmap framed(QSize(size.width() + 2 * BORDER, size.height() + CAPTION + 2 * BORDER) * ratio);
    framed.setDevicePixelRatio(ratio);
    framed.fill(QColor(160, 160, 160));
    QPainter painter(&framed);
    QRect caption(BORDER, BORDER, size.width(), CAPTION);
    painter.fillRect(caption, QColor(48, 86, 150));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.drawPixmap(BORDER, BORDER + CAPTION, content);
    return framed;
}

}  // namespace

void Click(WindowHandle window) {
    QWidget* target = InputTarget(window);
    if (target == nullptr) return;
    QPoint where = target->rect().center();
    // Check boxes and radio buttons answer clicks on their mark and label only.
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (button != nullptr && qobject_cast<QPushButton*>(button) == nullptr) {
        where = QPoint(std::min(8, target->width() / 2), target->height() / 2);
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, where);
}

void ClickAt(WindowHandle window, Point point) {
    QWidget* target = InputTarget(window);
    if (target == nullptr) return;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(point.x, point.y));
}

void TypeText(WindowHandle window, std::u16string_view text) {
    QWidget* target = ClientWidgetOf(window);
    if (target == nullptr) return;
    target->setFocus();
    for (char16_t unit : text) {
        QChar character(unit);
        if (unit < 0x80) {
            QTest::keyClick(target, static_cast<char>(unit));
        } else {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}

void PressKey(WindowHandle window, int qtKey, int qtModifiers) {
    QWidget* target = ClientWidgetOf(window);
    if (target == nullptr) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || WindowOfWidget(focus) == 0) focus = target;
    QTest::keyClick(focus, static_cast<Qt::Key>(qtKey),
                    static_cast<Qt::KeyboardModifiers>(qtModifiers));
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Saves the widget's picture as <name>.png in BW_SCREENSHOT_DIR, a top-level window's with
// its caption when captioned.
std::string SavePicture(QWidget* widget, const std::string& name, bool captioned) {
    const char* folder = std::getenv("BW_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0' || widget == nullptr) return {};
    std::filesystem::create_directories(folder);
    std::string file = (std::filesystem::path(folder) / (name + ".png")).string();
    widget->ensurePolished();
    QPixmap content = widget->grab();
    QPixmap picture =
        captioned && widget->isWindow() ? WithCaption(content, widget->windowTitle()) : content;
    return picture.save(QString::fromStdString(file), "PNG") ? file : std::string();
}

}  // namespace

std::string SaveScreenshot(WindowHandle window, const std::string& name) {
    return SavePicture(WidgetOf(window), name, true);
}

std::string SavePopupScreenshot(QWidget* popup, const std::string& name) {
    return SavePicture(popup, name, false);
}

QImage ScreenImage(const QWidget* window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage RenderedImage(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace bw::test
