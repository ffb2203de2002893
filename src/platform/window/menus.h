#pragma once
// Menu resources: a window class names a menu by id; its windows get a menu bar whose
// items send WM_COMMAND (MakeWParam(command, 0), 0) to the window. '&' marks the mnemonic.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

struct MenuItem {
    std::u16string text;
    std::uint16_t command = 0;
};

struct MenuPopup {
    std::u16string text;
    std::vector<MenuItem> items;
};

using MenuTemplate = std::vector<MenuPopup>;

// Stores the menu under id (replacing an earlier one); windows created later use it.
void RegisterMenu(int id, MenuTemplate menu);

}  // namespace bw
