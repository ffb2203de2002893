#pragma once

#include <string>
#include <string_view>

namespace bw {

// UTF-8 text to UTF-16; ill-formed bytes become U+FFFD. Never fails.
[[nodiscard]] std::u16string Utf8ToWide(std::string_view text);

// UTF-16 text to UTF-8, as long as the text needs; an unpaired surrogate
// becomes U+FFFD. Never fails.
[[nodiscard]] std::string WideToUtf8(std::u16string_view text);

}  // namespace bw
