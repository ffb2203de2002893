#pragma once
// ControlDesc: the creation parameters of one window and its handle while it exists. Every
// window of the program is made from one; windows carry no control identifier and are
// recognised by their handle. A descriptor does not own its texts: className and text
// point at texts that outlive it (literals, string-table entries, buffers of its holder).

#include <cstdint>

#include "platform/window/window_types.h"

namespace bw {

struct ControlDesc {
    InstanceHandle instance = 0;
    WindowHandle parent = 0;  // parent of a child, owner of a top-level window
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    const char16_t* className = nullptr;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    WindowHandle window = 0;
    const char16_t* text = nullptr;
    FontHandle font = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;

    // False, storing nothing, when height is 0; stores position and size, then false when
    // className is missing; otherwise stores the rest and answers true. parent and window
    // are left alone.
    [[nodiscard]] bool Fill(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                            std::uint16_t height, const char16_t* className, std::uint32_t exStyle,
                            std::uint32_t style, FontHandle font, const char16_t* text,
                            InstanceHandle instance);
    // Creates the window under parent (0: none) and gives it the font when one is set.
    // True when the window exists; false leaves window 0.
    [[nodiscard]] bool Create(WindowHandle parent);
    // Destroys the window and clears window and parent. False, changing nothing, when
    // there is no window or it cannot be destroyed.
    bool Destroy();
    void Enable();
    void Disable();
    // Sets the window's text to "" (an edit reports the change).
    void ClearText();
    // Destroys the window if there is one, then sets every field to zero or none.
    void Clear();
    // The window went with its parent's: clears window and parent, destroying nothing.
    void Forget();
    // Places a top-level window 50 pixels right of and below owner's top-left corner, at 0 on
    // an axis where that corner is off the screen. Changes nothing when owner has no window.
    void PlaceBesideOwner(WindowHandle owner);
};

}  // namespace bw
