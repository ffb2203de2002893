#pragma once
// The program's string table: the user-visible texts that are named by id.

#include <cstdint>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr std::uint16_t STRING_SOURCE_TITLE = 32;
inline constexpr std::uint16_t STRING_ADDRESS_TITLE = 33;
inline constexpr std::uint16_t STRING_PARSE_BUTTON = 34;
inline constexpr std::uint16_t STRING_SITE_MAP_TITLE = 35;
inline constexpr std::uint16_t STRING_ABOUT_TEXT = 80;
inline constexpr std::uint16_t STRING_WINDOW_TITLE = 103;
inline constexpr std::uint16_t STRING_PRODUCT_BANNER = 109;  // also the main window class name

// Finds entry id. True with text pointing at its NUL-terminated characters, valid for the
// whole run; false, text unchanged, when the table has no such entry.
[[nodiscard]] bool FindStringResource(InstanceHandle instance, std::uint16_t id,
                                      const char16_t*& text);

}  // namespace bw
