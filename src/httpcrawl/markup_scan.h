#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// The first position in [from, to) of text that holds '<'; to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] std::size_t FindTagStart(std::u16string_view text, std::size_t from, std::size_t to);

// The first position in [from, to) of text that holds one of the characters that link
// extraction treats apart inside a tag: < space = " > ? , %. to when there is none. Needs
// from <= to <= text.size().
[[nodiscard]] std::size_t FindMarkup(std::u16string_view text, std::size_t from, std::size_t to);

}  // namespace bw
