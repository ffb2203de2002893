#include "platform/window/window_refresh.h"

#include <QEvent>
#include <QObject>

#include "platform/window/widget_use_events.h"
#include "platform/window/window_registry.h"

namespace bw {
namespace {

// Brings a window up to date before Qt paints its widget or client area or hands it input.
class PaintRefresh final : public QObject {
  public:
    PaintRefresh(WindowHandle window, QWidget* owner) : QObject(owner), window(window) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (ShowsOrUsesValues(event->type())) (void)RefreshedRecord(window);
        return false;
    }

  private:
    WindowHandle window;
};

}  // namespace

WindowRecord* RefreshedRecord(WindowHandle window) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    if (record == nullptr || !record->refresh) return record;
    record->refresh();
    return WindowRegistry::Instance().Find(window);  // the refresher may have changed windows
}

void RefreshBeforePaints(WindowRecord& record) {
    if (!record.refresh || record.widget == nullptr) {
        delete record.paintRefresh.data();
        return;
    }
    if (record.paintRefresh != nullptr) return;
    record.paintRefresh = new PaintRefresh(record.handle, record.widget);
    record.widget->installEventFilter(record.paintRefresh);
    if (record.client != nullptr && record.client != record.widget) {
        record.client->installEventFilter(record.paintRefresh);
    }
}

}  // namespace bw
