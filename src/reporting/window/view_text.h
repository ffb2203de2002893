#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// The number of characters a text view holds for text: a CR LF pair is one line break.
std::size_t ViewLength(std::u16string_view text);

// The number of characters after the last line break of text (all of them when it has none).
std::size_t LastLineLength(std::u16string_view text);

// The longest end of text whose ViewLength is at most limit.
std::u16string_view ViewTail(std::u16string_view text, std::size_t limit);

}  // namespace bw
