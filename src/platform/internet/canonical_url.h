#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The canonical form of an address: "scheme://authority/path" or a path alone
// ("/dir/page.html"). Everything after the authority is path: each character
// that is not a path character (unreserved, sub-delims, ':', '@', and '/'
// between segments) is percent-encoded with upper-case hex, non-ASCII
// characters as their UTF-8 bytes; so ' ', '#', '?', '[', ']', '"', '<', '>'
// and '\' are encoded. A '%' followed by two hex digits is kept as an escape,
// any other '%' becomes "%25". "." and ".." segments are resolved. The
// authority keeps its characters except those that cannot stand in one, which
// are encoded the same way. An address with an authority and no path gets the
// root path "/".
//
// capacity counts UTF-16 units including a terminator, as a caller's fixed
// buffer would. Success: canonical holds the result (shorter than capacity).
// Failure (the result does not fit): false, canonical empty.
[[nodiscard]] bool InternetCanonicalizeUrl(std::u16string_view address, std::size_t capacity,
                                           std::u16string& canonical);

}  // namespace bw
