#pragma once

#include <cstddef>

namespace bw::bench {

// Bytes currently held through operator new in this program (usable sizes, as malloc
// hands them out).
std::size_t BytesInUse();

}  // namespace bw::bench
