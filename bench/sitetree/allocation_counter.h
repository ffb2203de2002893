#pragma once

#include <cstddef>

namespace bw::bench {

// Bytes currently held through operator new in this program (usable sizes, as malloc
// hands them out), and in huge-page blocks, which come from the system directly.
std::size_t BytesInUse();

}  // namespace bw::bench
