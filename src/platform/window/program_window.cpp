#include "platform/window/program_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/window/menu_bar.h"
#include "platform/window/window_api.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"

namespace bw {

void RecordMousePosition(const QPoint& globalPosition);

ProgramClientArea::ProgramClientArea(WindowHandle handle, QWidget* parent)
    : QWidget(parent), handle(handle) {
    setFocusPolicy(Qt::StrongFocus);
}

void ProgramClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        RecordMousePosition(event->globalPosition().toPoint());
        QPoint at = event->position().toPoint();
        SendMessage(
            handle, WM_LBUTTONDOWN, 0,
            MakeLParam(static_cast<std::uint16_t>(at.x()), static_cast<std::uint16_t>(at.y())));
    }
    QWidget::mousePressEvent(event);
}

void ProgramClientArea::keyPressEvent(QKeyEvent* event) {
    SendMessage(handle, WM_KEYDOWN, static_cast<WParam>(event->key()), 0);
    for (QChar unit : event->text()) {
        if (unit.isPrint()) SendMessage(handle, WM_CHAR, unit.unicode(), 0);
    }
    QWidget::keyPressEvent(event);
}

ProgramWindowFrame::ProgramWindowFrame(WindowHandle handle, QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags), handle(handle) {}

void ProgramWindowFrame::closeEvent(QCloseEvent* event) {
    // The window goes only through its procedure: WM_CLOSE, by default DestroyWindow.
    event->ignore();
    if (IsWindowEnabled(handle)) SendMessage(handle, WM_CLOSE, 0, 0);
}

namespace {

// The enabled, shown default push button among the children of window, or 0.
WindowHandle DefaultButtonOf(WindowHandle window) {
    for (WindowHandle child : ChildWindows(window)) {
        if (GetClassName(child) == u"Button" &&
            (GetWindowStyle(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsWindowEnabled(child) &&
            IsWindowVisible(child)) {
            return child;
        }
    }
    return 0;
}

// What Enter clicks when the focus widget leaves it alone; 0 for nothing.
WindowHandle EnterTarget(const QWidget* focus) {
    const WindowHandle focused = WindowOfWidget(focus);
    if (focused == 0) return 0;
    if (qobject_cast<const QPushButton*>(focus) != nullptr) {
        return IsWindowEnabled(focused) ? focused : 0;
    }
    if (qobject_cast<const QLineEdit*>(focus) != nullptr)
        return DefaultButtonOf(GetParent(focused));
    return 0;
}

}  // namespace

void ProgramWindowFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const WindowHandle button = EnterTarget(QApplication::focusWidget())) {
            SendMessage(button, BM_CLICK, 0, 0);
            return;
        }
    } else if (event->key() == Qt::Key_Escape && isWindow() && GetParent(handle) != 0) {
        if (IsWindowEnabled(handle)) SendMessage(handle, WM_CLOSE, 0, 0);
        return;
    }
    QFrame::keyPressEvent(event);
}

namespace {

Qt::WindowFlags TopLevelFlags(std::uint32_t style, bool owned) {
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // An overlapped window always has a caption; a pop-up only with WS_CAPTION.
    bool popup = (style & WS_POPUP) != 0;
    if (!popup || (style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_MINIMIZEBOX) != 0 && (style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (popup && (style & (WS_CAPTION | WS_SYSMENU)) == 0) flags |= Qt::FramelessWindowHint;
    return flags;
}

}  // namespace

ProgramWindowWidgets MakeProgramWindow(WindowHandle handle, bool isChild, QWidget* parent,
                                       std::uint32_t style, std::uint32_t exStyle, int menuId) {
    ProgramWindowWidgets widgets;
    auto* frame =
        isChild ? new ProgramWindowFrame(handle, parent, Qt::Widget)
                : new ProgramWindowFrame(handle, parent, TopLevelFlags(style, parent != nullptr));
    if (isChild) {
        ApplyWindowEdge(frame, exStyle);
    } else {
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    widgets.window = frame;
    if (!isChild && menuId != 0) widgets.menuBar = MakeMenuBar(handle, menuId, frame);
    widgets.client = new ProgramClientArea(handle, frame);
    return widgets;
}

void PlaceProgramWindow(const ProgramWindowWidgets& widgets, bool isChild, int x, int y, int width,
                        int height) {
    auto* frame = static_cast<QFrame*>(widgets.window);
    if (isChild) {
        frame->setGeometry(x, y, width, height);
        widgets.client->setGeometry(frame->contentsRect());
        return;
    }
    int menuHeight = widgets.menuBar != nullptr ? MENU_BAR_HEIGHT : 0;
    int clientWidth = std::max(0, width - 2 * TOP_LEVEL_BORDER);
    int clientHeight = std::max(0, height - 2 * TOP_LEVEL_BORDER - TOP_LEVEL_CAPTION - menuHeight);
    frame->move(x, y);
    frame->setFixedSize(clientWidth, clientHeight + menuHeight);
    if (widgets.menuBar != nullptr) widgets.menuBar->setGeometry(0, 0, clientWidth, menuHeight);
    widgets.client->setGeometry(0, menuHeight, clientWidth, clientHeight);
}

}  // namespace bw
