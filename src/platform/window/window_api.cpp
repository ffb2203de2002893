#include "platform/window/window_api.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "platform/window/builtin_control.h"
#include "platform/window/font_store.h"
#include "platform/window/image_store.h"
#include "platform/window/program_window.h"
#include "platform/window/window_edge.h"
#include "platform/window/window_events.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_refresh.h"
#include "platform/window/window_registry.h"
#include "platform/window/window_styles.h"

namespace bw {

namespace {

WindowRegistry& Registry() { return WindowRegistry::Instance(); }

QWidget* TopLevelWidgetOf(WindowRecord& record) {
    WindowRecord* current = &record;
    while (current->isChild) {
        WindowRecord* parent = Registry().Find(current->parent);
        if (parent == nullptr) break;
        current = parent;
    }
    return current->widget;
}

WindowHandle CreateProgramWindow(const WindowClass& windowClass, WindowRecord& record,
                                 WindowRecord* parent, int x, int y) {
    QWidget* qtParent = nullptr;
    if (parent != nullptr)
        qtParent = record.isChild ? parent->client.data() : TopLevelWidgetOf(*parent);
    ProgramWindowWidgets widgets = MakeProgramWindow(
        record.handle, record.isChild, qtParent, record.style, record.exStyle, windowClass.menuId);
    record.widget = widgets.window;
    record.client = widgets.client;
    record.procedure = windowClass.procedure;
    if (!record.isChild) {
        widgets.window->setWindowTitle(ToQString(record.text));
        QIcon icon = IconOf(windowClass.icon);
        icon.addPixmap(IconOf(windowClass.smallIcon).pixmap(32, 32));
        if (!icon.isNull()) widgets.window->setWindowIcon(icon);
    }
    PlaceProgramWindow(widgets, record.isChild, x, y, record.width, record.height);
    return record.handle;
}

void DestroyTree(WindowHandle handle, std::vector<QPointer<QWidget>>& widgets) {
    for (WindowHandle owned : Registry().OwnedBy(handle)) DestroyTree(owned, widgets);
    if (Registry().Find(handle) == nullptr) return;
    SendMessage(handle, WM_DESTROY, 0, 0);
    WindowRecord* record = Registry().Find(handle);
    if (record == nullptr) return;
    std::vector<WindowHandle> children = record->children;
    for (WindowHandle child : children) DestroyTree(child, widgets);
    record = Registry().Find(handle);
    if (record == nullptr) return;
    if (record->widget != nullptr) {
        QObject::disconnect(record->widget, nullptr, nullptr, nullptr);
        widgets.push_back(record->widget);
    }
    Registry().Remove(handle);
}

}  // namespace

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.name.empty() || windowClass.procedure == nullptr) return false;
    if (IsBuiltinClass(windowClass.name)) return false;
    return Registry().AddClass(windowClass);
}

WindowHandle CreateWindowEx(std::uint32_t exStyle, std::u16string_view className,
                            std::u16string_view text, std::uint32_t style, int x, int y, int width,
                            int height, WindowHandle parent, InstanceHandle) {
    if (QApplication::instance() == nullptr) return 0;
    const WindowClass* programClass = Registry().FindClass(className);
    bool builtin = IsBuiltinClass(className);
    if (programClass == nullptr && !builtin) return 0;
    bool isChild = (style & WS_CHILD) != 0;
    WindowRecord* parentRecord = parent == 0 ? nullptr : Registry().Find(parent);
    if ((isChild && parentRecord == nullptr) || (parent != 0 && parentRecord == nullptr)) return 0;
    if (builtin && !isChild) return 0;
    InstallWindowEvents();

    auto created = std::make_unique<WindowRecord>();
    created->className = std::u16string(className);
    created->isChild = isChild;
    // A top-level window made with a parent is owned by that window's top-level window.
    created->parent = parent;
    if (!isChild && parentRecord != nullptr) {
        created->parent = Registry().FindByWidget(TopLevelWidgetOf(*parentRecord));
    }
    created->style = style;
    created->exStyle = exStyle;
    created->width = std::max(0, width);
    created->height = std::max(0, height);
    created->text = std::u16string(text);
    WindowRecord& record = Registry().Add(std::move(created));
    WindowHandle handle = record.handle;

    if (programClass != nullptr) {
        CreateProgramWindow(*programClass, record, parentRecord, x, y);
    } else {
        ControlContext context{handle, style, exStyle, parentRecord->client.data()};
        record.control = MakeBuiltinControl(className, context);
        record.procedure = BuiltinControlProc;
        record.widget = record.control->Widget();
        record.client = record.widget;
        ApplyWindowEdge(record.widget, exStyle);
        record.control->SetInitialText(ToQString(text));
        record.control->Place(x, y, record.width, record.height);
    }
    record.widget->setProperty(WINDOW_HANDLE_PROPERTY, QVariant::fromValue<qulonglong>(handle));
    if (record.client != record.widget) {
        record.client->setProperty(WINDOW_HANDLE_PROPERTY, QVariant::fromValue<qulonglong>(handle));
    }
    if (parentRecord != nullptr && isChild) parentRecord->children.push_back(handle);
    if ((style & WS_DISABLED) != 0) EnableWindow(handle, false);
    if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
    return handle;
}

WindowHandle CreateStatusWindow(std::uint32_t style, std::u16string_view text, WindowHandle parent,
                                std::uint32_t) {
    return CreateWindowEx(0, STATUSCLASSNAME, text, style | WS_CHILD, 0, 0, 0, 0, parent, 0);
}

bool DestroyWindow(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr) return false;
    if (record->isChild) {
        if (WindowRecord* parent = Registry().Find(record->parent)) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
        }
    }
    std::vector<QPointer<QWidget>> widgets;
    DestroyTree(window, widgets);
    // Widgets go after the current event: the one being destroyed may be in its own signal.
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget == nullptr) continue;
        widget->hide();
        widget->deleteLater();
    }
    return true;
}

LResult SendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    WindowRecord* record = RefreshedRecord(window);
    if (record == nullptr || record->procedure == nullptr) return 0;
    return record->procedure(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    if (Registry().Find(window) == nullptr || QCoreApplication::instance() == nullptr) return false;
    QTimer::singleShot(0, QCoreApplication::instance(), [window, message, wParam, lParam] {
        SendMessage(window, message, wParam, lParam);
    });
    return true;
}

LResult DefWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SETTEXT: {
            const auto* units = reinterpret_cast<const char16_t*>(lParam);
            const std::u16string_view text = units == nullptr ? u"" : units;
            if (record->control != nullptr) {
                // A control keeps its text in its widget.
                record->control->SetTextUnits(text);
                return 1;
            }
            record->text.assign(text);
            if (!record->isChild && record->widget != nullptr) {
                record->widget->setWindowTitle(ToQString(record->text));
            }
            return 1;
        }
        case WM_GETTEXTLENGTH: {
            if (record->control == nullptr) return static_cast<LResult>(record->text.size());
            return static_cast<LResult>(record->control->Text().size());
        }
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char16_t*>(lParam);
            auto capacity = static_cast<std::size_t>(wParam);
            if (buffer == nullptr || capacity == 0) return 0;
            std::u16string text =
                record->control == nullptr ? record->text : ToU16(record->control->Text());
            std::size_t count = std::min(text.size(), capacity - 1);
            std::copy_n(text.begin(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LResult>(count);
        }
        case WM_SETFONT: {
            record->font = static_cast<FontHandle>(wParam);
            if (std::optional<QFont> font = FontOf(record->font);
                font && record->widget != nullptr) {
                record->widget->setFont(*font);
                if (record->control != nullptr) {
                    QRect where = record->widget->geometry();
                    record->control->Place(where.x(), where.y(), record->width, record->height);
                }
            }
            return 0;
        }
        case WM_GETFONT:
            return static_cast<LResult>(record->font);
        default:
            return 0;
    }
}

WindowProc SetWindowProc(WindowHandle window, WindowProc procedure) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || procedure == nullptr) return nullptr;
    WindowProc previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

LResult CallWindowProc(WindowProc procedure, WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) {
    if (procedure == nullptr) return 0;
    return procedure(window, message, wParam, lParam);
}

bool IsWindow(WindowHandle window) { return Registry().Find(window) != nullptr; }

bool EnableWindow(WindowHandle window, bool enable) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr) return false;
    bool wasDisabled = !record->enabled;
    record->enabled = enable;
    if (record->isChild || record->widget == nullptr) {
        if (record->widget != nullptr) record->widget->setEnabled(enable);
        return wasDisabled;
    }
    // A top-level window keeps its frame enabled, so that windows it owns stay usable.
    if (record->client != nullptr) record->client->setEnabled(enable);
    for (QMenuBar* bar : record->widget->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
        bar->setEnabled(enable);
    }
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record != nullptr && record->enabled;
}

bool ShowWindow(WindowHandle window, int command) {
    WindowRecord* record = RefreshedRecord(window);
    if (record == nullptr || record->widget == nullptr) return false;
    bool wasVisible = record->widget->isVisible();
    if (command == SW_HIDE) {
        record->widget->hide();
        return wasVisible;
    }
    record->widget->show();
    if (!record->isChild && record->client != nullptr && QApplication::focusWidget() == nullptr) {
        record->client->setFocus();
    }
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record != nullptr && record->widget != nullptr && record->widget->isVisible();
}

bool UpdateWindow(WindowHandle window) {
    WindowRecord* record = RefreshedRecord(window);
    if (record == nullptr || record->widget == nullptr) return false;
    if (record->control != nullptr) {
        record->control->PaintNow();
    } else {
        record->widget->repaint();
    }
    return true;
}

bool PaintMarkedParts(WindowHandle window) {
    WindowRecord* record = RefreshedRecord(window);
    if (record == nullptr || record->widget == nullptr) return false;
    // What the event loop does for a marked window, now: its backing store paints and
    // flushes the marked region only.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(record->widget->window(), &request);
    return true;
}

bool InvalidateWindow(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->widget == nullptr) return false;
    record->widget->update();
    return true;
}

bool BringWindowToTop(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->widget == nullptr) return false;
    record->widget->raise();
    if (!record->isChild) record->widget->activateWindow();
    return true;
}

bool GetWindowRect(WindowHandle window, Rect& rect) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->widget == nullptr) return false;
    QPoint topLeft = record->isChild ? record->widget->mapToGlobal(QPoint(0, 0))
                                     : record->widget->frameGeometry().topLeft();
    int width = record->isChild ? record->widget->width() : record->width;
    int height = record->isChild ? record->widget->height() : record->height;
    rect = {topLeft.x(), topLeft.y(), topLeft.x() + width, topLeft.y() + height};
    return true;
}

bool GetClientRect(WindowHandle window, Rect& rect) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->client == nullptr) return false;
    rect = {0, 0, record->client->width(), record->client->height()};
    return true;
}

bool ScreenToClient(WindowHandle window, Point& point) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->client == nullptr) return false;
    QPoint local = record->client->mapFromGlobal(QPoint(point.x, point.y));
    point = {local.x(), local.y()};
    return true;
}

bool ClientToScreen(WindowHandle window, Point& point) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->client == nullptr) return false;
    QPoint global = record->client->mapToGlobal(QPoint(point.x, point.y));
    point = {global.x(), global.y()};
    return true;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->widget == nullptr) return false;
    record->width = std::max(0, width);
    record->height = std::max(0, height);
    if (record->control != nullptr) {
        record->control->Place(x, y, record->width, record->height);
        return true;
    }
    ProgramWindowWidgets widgets{
        record->widget, record->client,
        record->widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)};
    PlaceProgramWindow(widgets, record->isChild, x, y, record->width, record->height);
    return true;
}

bool SetWindowText(WindowHandle window, std::u16string_view text) {
    WindowRecord* record = RefreshedRecord(window);
    if (record != nullptr && record->control != nullptr &&
        record->procedure == BuiltinControlProc) {
        // Nobody listens in between: hand the text to the control as WM_SETTEXT would, cut
        // at a NUL as the message's terminated text is. A crawl sets labels this way per link.
        record->control->SetTextUnits(text.substr(0, text.find(u'\0')));
        return true;
    }
    std::u16string value(text);
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(value.c_str())) != 0;
}

int GetWindowTextLength(WindowHandle window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowText(WindowHandle window, char16_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    buffer[0] = u'\0';
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WParam>(capacity),
                                        reinterpret_cast<LParam>(buffer)));
}

std::u16string GetWindowTextString(WindowHandle window) {
    int length = GetWindowTextLength(window);
    if (length <= 0) return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int copied = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

WindowHandle GetParent(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record == nullptr ? 0 : record->parent;
}

std::u16string GetClassName(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record == nullptr ? std::u16string() : record->className;
}

std::uint32_t GetWindowStyle(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record == nullptr ? 0 : record->style;
}

std::uint32_t GetWindowExStyle(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record == nullptr ? 0 : record->exStyle;
}

bool SetWindowRefresher(WindowHandle window, std::function<void()> refresher) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr) return false;
    record->refresh = std::move(refresher);
    RefreshBeforePaints(*record);
    return true;
}

bool SetWindowObject(WindowHandle window, void* object) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr) return false;
    record->object = object;
    return true;
}

void* GetWindowObject(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    return record == nullptr ? nullptr : record->object;
}

bool SetAccessibleName(WindowHandle window, std::u16string_view name) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->widget == nullptr) return false;
    record->widget->setAccessibleName(ToQString(name));
    return true;
}

bool NameAfterLabel(WindowHandle control, WindowHandle label) {
    const std::u16string text = GetWindowTextString(label);
    WindowRecord* controlRecord = Registry().Find(control);
    WindowRecord* labelRecord = Registry().Find(label);
    if (controlRecord == nullptr || labelRecord == nullptr) return false;
    // The label also labels the control for assistive technology that reads relations (on
    // Linux a combo box's name is its current entry, and its label comes this way).
    if (auto* qtLabel = qobject_cast<QLabel*>(labelRecord->widget.data())) {
        qtLabel->setBuddy(controlRecord->widget);
    }
    return SetAccessibleName(
        control, ToU16(ToQString(std::u16string_view(text).substr(0, text.find(u':'))).trimmed()));
}

bool SetFocus(WindowHandle window) {
    WindowRecord* record = Registry().Find(window);
    if (record == nullptr || record->client == nullptr) return false;
    record->client->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace bw
