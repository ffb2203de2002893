#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The remove_dot_segments procedure of RFC 3986, section 5.2.4: the path with its "." and ".."
// segments resolved, never climbing above the root. Never fails.
[[nodiscard]] std::u16string RemoveDotSegments(std::u16string_view path);

// The same procedure on the part of text from start on, in place; what precedes start is
// left as it is. Never fails.
void RemoveDotSegmentsAt(std::u16string& text, std::size_t start);

}  // namespace bw
