#pragma once

#include <string>

namespace bw::test {

// The bytes one whole gzip stream decompresses to (zlib); empty when the bytes are not one.
std::string Gunzip(const std::string& compressed);

}  // namespace bw::test
