#include "platform/window/window_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window/message_loop.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_registry.h"

namespace bw {

namespace {

struct EventState {
    QPoint lastMousePosition;
    AcceleratorHandle accelerators = 0;
};

EventState& State() {
    static EventState state;
    return state;
}

class WindowEventFilter final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                State().lastMousePosition =
                    static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                return false;
            case QEvent::KeyPress:
                return TranslateAccelerator(watched, *static_cast<QKeyEvent*>(event));
            default:
                return false;
        }
    }

  private:
    static bool TranslateAccelerator(QObject* watched, const QKeyEvent& key) {
        if (State().accelerators == 0 || !watched->isWidgetType()) return false;
        std::uint16_t command = 0;
        bool alt = (key.modifiers() & Qt::AltModifier) != 0;
        if (!FindAccelerator(State().accelerators, key.key(), alt, command)) return false;
        WindowHandle target =
            WindowRegistry::Instance().FindByWidget(static_cast<QWidget*>(watched));
        if (target == 0) return false;
        SendMessage(target, WM_COMMAND, MakeWParam(command, 1), 0);
        return true;
    }
};

}  // namespace

void InstallWindowEvents() {
    static WindowEventFilter* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new WindowEventFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void RecordMousePosition(const QPoint& globalPosition) {
    State().lastMousePosition = globalPosition;
}

void SetActiveAccelerators(AcceleratorHandle table) { State().accelerators = table; }

Point GetMessagePos() { return {State().lastMousePosition.x(), State().lastMousePosition.y()}; }

}  // namespace bw
