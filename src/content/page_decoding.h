#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bw {

// The most bytes of one page that a crawl reads and decodes: an HTTP reply is cut here, and
// a local page file is read this far; the rest of a longer page is ignored.
inline constexpr std::size_t MAX_PAGE_BYTES = 64u << 20;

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

// The code page that DecodePageText decodes a page in: the declared one, else the one of
// the Content-Type value, else the undeclared choice; a declared code page that cannot be
// decoded (UTF-16, or one the system cannot convert) is passed over.
[[nodiscard]] std::uint32_t PageCodePage(std::string_view page, std::string_view contentType);

// DecodePageText for a page that should not be held in memory whole beside its text: the
// page is decoded in slices of about sliceBytes (above 3), and after each the bytes before
// `done` are read no more: release(done) lets their memory go. Gives the text that
// DecodePageText gives, in room made once for the whole page.
[[nodiscard]] bool DecodePageTextInSlices(std::string_view page, std::string_view contentType,
                                          std::size_t sliceBytes, std::u16string& text,
                                          const std::function<void(std::size_t done)>& release);

}  // namespace bw
