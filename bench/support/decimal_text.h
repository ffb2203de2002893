#pragma once
// Numbers in the texts that benchmarks build.

#include <cstddef>
#include <string>

namespace bw::bench {

// value in decimal digits.
inline std::u16string DecimalText(std::size_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace bw::bench
