#pragma once

#include <cstdint>

namespace bw {

// The source of a crawl, as chosen in the source panel.
enum class SourceKind : std::uint8_t { HTTP = 1, FTP = 2, LOCAL = 3 };

}  // namespace bw
