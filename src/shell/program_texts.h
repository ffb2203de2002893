#pragma once
// The window title and the main window's class name, loaded from the string table once at
// start-up, before the window classes are registered.

#include <array>
#include <cstddef>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr std::size_t RESOURCE_TEXT_CAPACITY = 100;  // title and class-name buffers

// The window title (string 103) and the main window class name (string 109), cut to 99 units.
struct ResourceTexts {
    std::array<char16_t, RESOURCE_TEXT_CAPACITY> title{};
    std::array<char16_t, RESOURCE_TEXT_CAPACITY> className{};
};
ResourceTexts& ProgramTexts();

// Fills ProgramTexts from the string table (a missing string leaves its text empty).
void LoadProgramTexts(InstanceHandle instance);

}  // namespace bw
