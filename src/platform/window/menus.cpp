#include "platform/window/menus.h"

#include <unordered_map>

#include "platform/window/builtin_control.h"
#include "platform/window/menu_bar.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"

namespace bw {

namespace {

std::unordered_map<int, MenuTemplate>& Menus() {
    static std::unordered_map<int, MenuTemplate> menus;
    return menus;
}

}  // namespace

void RegisterMenu(int id, MenuTemplate menu) { Menus()[id] = std::move(menu); }

QMenuBar* MakeMenuBar(WindowHandle window, int menuId, QWidget* parent) {
    auto found = Menus().find(menuId);
    if (found == Menus().end()) return nullptr;
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    for (const MenuPopup& popup : found->second) {
        QMenu* menu = bar->addMenu(ToQString(popup.text));
        for (const MenuItem& item : popup.items) {
            std::uint16_t command = item.command;
            menu->addAction(ToQString(item.text), [window, command] {
                SendMessage(window, WM_COMMAND, MakeWParam(command, 0), 0);
            });
        }
    }
    return bar;
}

}  // namespace bw
