#include "platform/window/menus.h"

#include <unordered_map>

#include "platform/window/builtin_control.h"
#include "platform/window/menu_bar.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_widgets.h"

namespace bw {

namespace {

// The menu a bar was made from, so that a change reaches the windows made later too.
constexpr char MENU_ID_PROPERTY[] = "bwMenuId";

std::unordered_map<int, MenuTemplate>& Menus() {
    static std::unordered_map<int, MenuTemplate> menus;
    return menus;
}

void AddItems(QMenu* menu, WindowHandle window, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        const std::uint16_t command = item.command;
        if (command == 0) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(ToQString(item.text), [window, command] {
            SendMessage(window, WM_COMMAND, MakeWParam(command, 0), 0);
        });
    }
}

}  // namespace

void RegisterMenu(int id, MenuTemplate menu) { Menus()[id] = std::move(menu); }

QMenuBar* MakeMenuBar(WindowHandle window, int menuId, QWidget* parent) {
    auto found = Menus().find(menuId);
    if (found == Menus().end()) return nullptr;
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    bar->setProperty(MENU_ID_PROPERTY, menuId);
    for (const MenuPopup& popup : found->second) {
        AddItems(bar->addMenu(ToQString(popup.text)), window, popup.items);
    }
    return bar;
}

bool SetMenuPopupItems(WindowHandle window, std::size_t popup, const std::vector<MenuItem>& items) {
    QWidget* widget = WidgetOf(window);
    QMenuBar* bar = widget == nullptr
                        ? nullptr
                        : widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar == nullptr) return false;
    const QList<QAction*> popups = bar->actions();
    if (popup >= static_cast<std::size_t>(popups.size()) || popups[popup]->menu() == nullptr)
        return false;
    QMenu* menu = popups[popup]->menu();
    menu->clear();
    AddItems(menu, window, items);
    auto found = Menus().find(bar->property(MENU_ID_PROPERTY).toInt());
    if (found != Menus().end() && popup < found->second.size()) found->second[popup].items = items;
    return true;
}

}  // namespace bw
