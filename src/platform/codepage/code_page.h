#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// Code pages by their Windows numbers.
inline constexpr std::uint32_t CODE_PAGE_UTF16 = 1200;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1250 = 1250;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1251 = 1251;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1252 = 1252;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1253 = 1253;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1254 = 1254;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1255 = 1255;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1256 = 1256;
inline constexpr std::uint32_t CODE_PAGE_WINDOWS_1257 = 1257;
inline constexpr std::uint32_t CODE_PAGE_KOI8_R = 20866;
inline constexpr std::uint32_t CODE_PAGE_UTF8 = 65001;

// Converts bytes in a code page to UTF-16 and replaces text with the result.
// Supported: UTF-8 (65001), windows-1250 to windows-1257 and KOI8-R (20866).
// Invalid or unmapped bytes become U+FFFD. A single-byte page gives exactly one
// UTF-16 unit per byte, UTF-8 at most one. Answers false, text emptied, for any other code
// page (UTF-16 included) or when the system converter is not available.
[[nodiscard]] bool ConvertFromCodePage(std::uint32_t codePage, std::string_view bytes,
                                       std::u16string& text);
// The same, appending to text; text is unchanged on false. Bytes of UTF-8 that are one
// slice of a longer text must end where Utf8SliceEnd says.
[[nodiscard]] bool AppendFromCodePage(std::uint32_t codePage, std::string_view bytes,
                                      std::u16string& text);
// Whether ConvertFromCodePage converts from codePage here.
[[nodiscard]] bool CanConvertFromCodePage(std::uint32_t codePage);

}  // namespace bw
