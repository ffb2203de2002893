#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// The longest character-set name read, in bytes; a longer one is no match.
inline constexpr std::size_t MAX_CHARSET_NAME_BYTES = 299;

// The code page of a character-set name of the table ("utf-8", "utf-16",
// "windows-1250" to "windows-1257", "koi8-r"), compared after ASCII letters
// are lower-cased. False (codePage 0) for any other name.
[[nodiscard]] bool CodePageOfCharset(std::string_view name, std::uint32_t& codePage);

// The character set that a page declares: the name after the first "charset"
// in the page (ASCII letters in any case), read up to a double quote or '>',
// skipping spaces and '/', restarting after each '='. A double or single quote
// that comes before any byte of the name after '=' opens a quoted value, which is
// read up to its closing quote (blanks around it trimmed).
// Success: the code page of the name. False (codePage 0) when the page has no
// "charset", the name does not end before the page does, is longer than
// MAX_CHARSET_NAME_BYTES, or is not in the table.
[[nodiscard]] bool DetectCharset(std::string_view page, std::uint32_t& codePage);

// The code page of the "charset=" parameter of a Content-Type value
// ("text/html; charset=UTF-8", the value optionally quoted). False (codePage 0)
// when there is no such parameter or its name is not in the table.
[[nodiscard]] bool CharsetOfContentType(std::string_view contentType, std::uint32_t& codePage);

}  // namespace bw
