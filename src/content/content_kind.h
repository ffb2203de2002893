#pragma once

#include <string_view>

#include "sitetree/tree_types.h"

namespace bw {

// The kind of content a reply's Content-Type value names: its media type (before any
// parameter, spaces and letter case aside) "text/html" or "application/xhtml+xml", any other,
// or UNKNOWN for an empty value.
[[nodiscard]] ContentKind ContentKindOf(std::string_view contentType);

}  // namespace bw
