#pragma once
// Menu resources: a window class names a menu by id; its windows get a menu bar whose
// items send WM_COMMAND (MakeWParam(command, 0), 0) to the window. '&' marks the mnemonic.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_types.h"

namespace bw {

// An item of a popup; command 0 makes a separator line.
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

// Replaces the items of popup number `popup` (from 0) of the menu bar of window, which
// created windows from then on get too. False when the window has no menu bar or the bar no
// such popup.
[[nodiscard]] bool SetMenuPopupItems(WindowHandle window, std::size_t popup,
                                     const std::vector<MenuItem>& items);

}  // namespace bw
