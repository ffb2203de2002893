#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// Host and path together may have at most this many bytes (a request of at most 1,023 bytes).
inline constexpr std::size_t MAX_HOST_AND_PATH_BYTES = 979;

// Builds "GET " path " HTTP/1.1\r\nHost: " host "\r\nConnection: close\r\n\r\n". False (request
// empty) when host or path is empty, when the two are longer than MAX_HOST_AND_PATH_BYTES, or
// when either holds a control byte (below 0x20, or 0x7F) or host a space: such bytes would end
// the request line early or inject header lines.
[[nodiscard]] bool BuildGetRequest(std::string_view host, std::string_view path,
                                   std::string& request);

}  // namespace bw
