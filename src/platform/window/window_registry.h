#pragma once
// Internal: the records behind window handles and the registered classes.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/window/window_api.h"

namespace bw {

class BuiltinControl;

struct WindowRecord {
    WindowHandle handle = 0;
    std::u16string className;
    WindowProc procedure = nullptr;
    bool isChild = false;
    WindowHandle parent = 0;  // the parent of a child, the owner of a top-level window
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    bool enabled = true;
    int width = 0;  // as given: a top-level window's outer size
    int height = 0;
    std::u16string text;  // program windows; controls keep theirs in the widget
    FontHandle font = 0;
    QPointer<QWidget> widget;                 // the window as a whole
    QPointer<QWidget> client;                 // where children and client-area input live
    std::unique_ptr<BuiltinControl> control;  // built-in classes only
    std::vector<WindowHandle> children;       // creation order
    std::function<void()> refresh;            // SetWindowRefresher's; empty when none
    void* object = nullptr;                   // SetWindowObject's; not owned
    QPointer<QObject> paintRefresh;           // runs refresh before the widget paints
    // SetWindowAnchoring's: how the child follows its parent, from its place in the layout.
    struct Anchored {
        WindowAnchoring anchoring;
        QRect layoutPlace;
        QSize layoutSize;
    };
    std::optional<Anchored> anchored;
};

class WindowRegistry {
  public:
    static WindowRegistry& Instance();

    WindowRecord* Find(WindowHandle handle);
    WindowRecord& Add(std::unique_ptr<WindowRecord> record);
    void Remove(WindowHandle handle);
    // The window of a widget or of its nearest ancestor that is one of ours; 0 when none.
    WindowHandle FindByWidget(const QWidget* widget) const;
    std::vector<WindowHandle> OwnedBy(WindowHandle owner) const;
    std::vector<WindowHandle> TopLevelWindows() const;

    const WindowClass* FindClass(std::u16string_view name) const;
    bool AddClass(const WindowClass& windowClass);

  private:
    WindowHandle nextHandle = 1;
    std::unordered_map<WindowHandle, std::unique_ptr<WindowRecord>> records;
    // The records found lately, by handle modulo RECENT_COUNT: one message passes through
    // several lookups of its window, and a crawl updates the same few controls in turn.
    // Emptied whenever a record goes.
    struct RecentRecord {
        WindowHandle handle = 0;
        WindowRecord* record = nullptr;
    };
    static constexpr std::size_t RECENT_COUNT = 64;
    std::array<RecentRecord, RECENT_COUNT> recent{};
    std::unordered_map<std::u16string, WindowClass> classes;  // by lower-case name
};

// The lower-case form of a class name, for lookups.
std::u16string FoldClassName(std::u16string_view name);

// Property that ties a widget to its window handle.
inline constexpr char WINDOW_HANDLE_PROPERTY[] = "bwWindowHandle";

}  // namespace bw
