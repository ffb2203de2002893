#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// Decodes page bytes in codePage (a code page of the character-set table) into
// text, one UTF-16 unit at most per byte; invalid or unmapped bytes become
// U+FFFD. False (text empty) when nothing is produced (an empty page), for
// UTF-16 (1200), which is never decoded, and for code pages outside the table.
[[nodiscard]] bool DecodePage(std::string_view page, std::uint32_t codePage, std::u16string& text);

// Decodes a page that declares no known character set: as UTF-8 when its bytes
// are well-formed UTF-8, otherwise as windows-1252. False only for an empty page.
[[nodiscard]] bool DecodeUndeclared(std::string_view page, std::u16string& text);

// Decodes a page for link extraction, trying in turn the character set the page
// declares (DetectCharset), the charset parameter of the reply's Content-Type
// value (empty when there is none, as for files), and DecodeUndeclared. False
// (text empty) only for an empty page.
[[nodiscard]] bool DecodePageText(std::string_view page, std::string_view contentType,
                                  std::u16string& text);

}  // namespace bw
