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

// The path head + tail with its dot segments removed, found without writing it, for the forms
// links mostly take: head empty, or beginning and ending with '/' and holding no dot segment,
// and tail a run of "../" followed by a part without dot segments. Success: the path is the
// first headLength characters of head followed by tail from tailStart on. False for every
// other form (outputs untouched), which RemoveDotSegments handles.
[[nodiscard]] bool JoinWithoutDotSegments(std::u16string_view head, std::u16string_view tail,
                                          std::size_t& headLength, std::size_t& tailStart);

}  // namespace bw
