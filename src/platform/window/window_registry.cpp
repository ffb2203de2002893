#include "platform/window/window_registry.h"

#include <QVariant>

#include "platform/window/builtin_control.h"

namespace bw {

WindowRegistry& WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

WindowRecord* WindowRegistry::Find(WindowHandle handle) {
    RecentRecord& slot = recent[handle % RECENT_COUNT];
    if (slot.handle == handle && slot.record != nullptr) return slot.record;
    auto found = records.find(handle);
    if (found == records.end()) return nullptr;
    slot = {handle, found->second.get()};
    return slot.record;
}

WindowRecord& WindowRegistry::Add(std::unique_ptr<WindowRecord> record) {
    record->handle = nextHandle++;
    WindowRecord& added = *record;
    records.emplace(added.handle, std::move(record));
    return added;
}

void WindowRegistry::Remove(WindowHandle handle) {
    recent.fill({});
    records.erase(handle);
    recent.fill({});  // the record's end may have looked it up again
}

WindowHandle WindowRegistry::FindByWidget(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        QVariant value = widget->property(WINDOW_HANDLE_PROPERTY);
        if (value.isValid()) {
            WindowHandle handle = value.toULongLong();
            if (records.count(handle) != 0) return handle;
        }
    }
    return 0;
}

std::vector<WindowHandle> WindowRegistry::OwnedBy(WindowHandle owner) const {
    std::vector<WindowHandle> owned;
    for (const auto& [handle, record] : records) {
        if (!record->isChild && record->parent == owner) owned.push_back(handle);
    }
    return owned;
}

std::vector<WindowHandle> WindowRegistry::TopLevelWindows() const {
    std::vector<WindowHandle> windows;
    for (const auto& [handle, record] : records) {
        if (!record->isChild) windows.push_back(handle);
    }
    return windows;
}

std::u16string FoldClassName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return folded;
}

const WindowClass* WindowRegistry::FindClass(std::u16string_view name) const {
    auto found = classes.find(FoldClassName(name));
    return found == classes.end() ? nullptr : &found->second;
}

bool WindowRegistry::AddClass(const WindowClass& windowClass) {
    return classes.emplace(FoldClassName(windowClass.name), windowClass).second;
}

}  // namespace bw
