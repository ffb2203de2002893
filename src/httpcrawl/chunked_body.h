#pragma once

#include <string>
#include <string_view>

namespace bw {

// Decodes a body sent with "Transfer-Encoding: chunked": each chunk is a hexadecimal size
// (extensions after ';' ignored), CR LF (or a bare LF), that many data bytes and a line end; a
// chunk of size 0 ends the body and any trailer is skipped. True when the last chunk was reached.
// False when the encoding is cut short or malformed; decoded then holds the data of the complete
// chunks and of the part of the chunk that was received, so nothing that arrived is lost.
[[nodiscard]] bool DecodeChunkedBody(std::string_view encoded, std::string& decoded);

}  // namespace bw
