#pragma once
// The program's resources besides its strings: icons, menu and accelerators.

#include <cstdint>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr int ICON_PROGRAM = 107;        // 48 x 48
inline constexpr int ICON_PROGRAM_SMALL = 108;  // 32 x 32
inline constexpr int MENU_MAIN = 109;
inline constexpr std::uint16_t COMMAND_ABOUT = 104;
inline constexpr std::uint16_t COMMAND_EXIT = 105;
inline constexpr std::uint16_t COMMAND_CRAWL_OPTIONS = 106;

// Registers menu 109 ("&File" / "E&xit" 105, "&Options" / "&Crawl Options ..." 106,
// "&About" / "&About ..." 104) for the main window class; idempotent.
void RegisterProgramMenu();
// Accelerator table 109: Alt+"?" and Alt+"/", both command 104.
AcceleratorHandle LoadProgramAccelerators();

}  // namespace bw
