#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// One address taken apart for filing, from the host on.
struct ReadAddressParts {
    enum class End { HOST, SEGMENT, EXTENSION };

    End end = End::HOST;                           // where the address ended
    std::u16string_view host;                      // valid unless end is HOST
    std::vector<std::u16string_view> directories;  // non-empty segments followed by '/'
    std::u16string_view last;                      // the last segment, possibly empty
    std::u16string_view extension;                 // after the last '.' of `last` (EXTENSION)
    std::u16string path;  // the accepted text from the host on (empty segments left out)
};

struct AddressLimits {
    std::size_t path;
    std::size_t segment;
    std::size_t extension;
};

// Reads `address`: whatever precedes a "//" before the host is dropped, the host ends at
// the first '/', then segments follow; an empty segment ("a//b") is skipped. The views
// point into `address`. False when the path, a segment or an extension exceeds `limits`.
[[nodiscard]] bool ReadAddress(std::u16string_view address, const AddressLimits& limits,
                               ReadAddressParts& parts);

}  // namespace bw
