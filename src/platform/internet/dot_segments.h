#pragma once

#include <string>
#include <string_view>

namespace bw {

// The remove_dot_segments procedure of RFC 3986, section 5.2.4: the path with its "." and ".."
// segments resolved, never climbing above the root. Never fails.
[[nodiscard]] std::u16string RemoveDotSegments(std::u16string_view path);

}  // namespace bw
