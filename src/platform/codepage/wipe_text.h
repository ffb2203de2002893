#pragma once

#include <string>

#include <string.h>

namespace bw {

// Overwrites every unit the text's storage holds (its capacity, not only its length) with
// zeros that the compiler may not leave out, then empties the text: for a password, before
// its memory is released or reused.
template <typename Char>
void WipeText(std::basic_string<Char>& text) {
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size() * sizeof(Char));
    text.clear();
}

}  // namespace bw
