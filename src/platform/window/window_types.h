#pragma once
// Basic types of the window layer: handles, message parameters, geometry.

#include <cstdint>

namespace bw {

// A window handle: a number unique for the whole run, never reused; 0 is no window.
using WindowHandle = std::uint64_t;
// Opaque module instance handle, passed through to window creation.
using InstanceHandle = std::uintptr_t;
// Handles of fonts, image lists and icons owned by the window layer; 0 is none.
using FontHandle = std::uint64_t;
using ImageListHandle = std::uint64_t;
using IconHandle = std::uint64_t;
using AcceleratorHandle = std::uint64_t;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using MessageId = std::uint32_t;

// A window procedure: handles one message and answers a result.
using WindowProc = LResult (*)(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam);

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr std::uint16_t LowWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}
constexpr std::uint16_t HighWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}
constexpr WParam MakeWParam(std::uint16_t low, std::uint16_t high) {
    return static_cast<WParam>(low) | (static_cast<WParam>(high) << 16);
}
constexpr LParam MakeLParam(std::uint16_t low, std::uint16_t high) {
    return static_cast<LParam>(static_cast<std::uint32_t>(low) |
                               (static_cast<std::uint32_t>(high) << 16));
}

// Window handles travel in lParam of notifications and custom messages.
constexpr LParam HandleToLParam(WindowHandle window) { return static_cast<LParam>(window); }
constexpr WindowHandle LParamToHandle(LParam lParam) { return static_cast<WindowHandle>(lParam); }

}  // namespace bw
