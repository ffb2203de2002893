#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// One address taken apart for filing, from the host on. Every view points into the address
// that was read.
struct ReadAddressParts {
    enum class End { HOST, SEGMENT, EXTENSION };

    End end = End::HOST;            // where the address ended
    std::u16string_view host;       // valid unless end is HOST
    std::u16string_view folders;    // after the host's '/', up to and with the last '/'
    std::u16string_view last;       // the last segment, possibly empty
    std::u16string_view extension;  // after the last '.' of `last` (EXTENSION)
    std::u16string_view accepted;   // from the host on, empty segments still in
};

struct AddressLimits {
    std::size_t path;
    std::size_t segment;
    std::size_t extension;
};

// Reads `address`: whatever precedes a "//" before the host is dropped, the host ends at
// the first '/', then segments follow; an empty segment ("a//b") is skipped. False when the
// path (from the host on, empty segments left out), a segment or an extension exceeds
// `limits`.
[[nodiscard]] bool ReadAddress(std::u16string_view address, const AddressLimits& limits,
                               ReadAddressParts& parts);

// Calls visit(segment) for each non-empty segment of `folders` (ReadAddressParts::folders),
// in order; stops at the first call that answers false and answers false then.
template <typename Visit>
bool ForEachFolder(std::u16string_view folders, Visit&& visit) {
    std::size_t start = 0;
    while (start < folders.size()) {
        const std::size_t end = std::min(folders.find(u'/', start), folders.size());
        if (end > start && !visit(folders.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Appends `text` with each run of '/' written as one: the accepted path of an address
// (ReadAddressParts::accepted, or a part of it) with its empty segments left out.
void AppendWithoutEmptySegments(std::u16string_view text, std::u16string& out);

}  // namespace bw
