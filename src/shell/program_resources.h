#pragma once
// The program's resources besides its strings: icons, menu and accelerators.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/menus.h"
#include "platform/window/window_types.h"

namespace bw {

inline constexpr int ICON_PROGRAM = 107;        // 48 x 48
inline constexpr int ICON_PROGRAM_SMALL = 108;  // 32 x 32
inline constexpr int MENU_MAIN = 109;
inline constexpr std::uint16_t COMMAND_ABOUT = 104;
inline constexpr std::uint16_t COMMAND_EXIT = 105;
inline constexpr std::uint16_t COMMAND_CRAWL_OPTIONS = 106;
inline constexpr std::uint16_t COMMAND_NEW_PROJECT = 110;
inline constexpr std::uint16_t COMMAND_OPEN_PROJECT = 111;
inline constexpr std::uint16_t COMMAND_SAVE_PROJECT = 112;
inline constexpr std::uint16_t COMMAND_SAVE_PROJECT_AS = 113;
inline constexpr std::uint16_t COMMAND_REMOVE_GONE_PAGES = 114;
// The recent projects, newest first: COMMAND_RECENT_PROJECT, COMMAND_RECENT_PROJECT + 1, ...
inline constexpr std::uint16_t COMMAND_RECENT_PROJECT = 120;

// The File menu, popup 0 of menu 109: "&New Project" 110, "&Open Project ..." 111, "&Save
// Project" 112, "Save Project &As ..." 113, "Remove &Gone Pages" 114, then the recent
// projects ("&1 path", ...) between separators, then "E&xit" 105.
std::vector<MenuItem> FileMenuItems(const std::vector<std::u16string>& recentProjects);
// Registers menu 109 (the File menu without recent projects, "&Options" / "&Crawl Options
// ..." 106, "&About" / "&About ..." 104) for the main window class; idempotent.
void RegisterProgramMenu();
// Accelerator table 109: Alt+"?" and Alt+"/", both command 104.
AcceleratorHandle LoadProgramAccelerators();

}  // namespace bw
