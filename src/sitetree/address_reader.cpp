#include "sitetree/address_reader.h"

namespace bw {
namespace {

constexpr std::size_t NONE = std::u16string_view::npos;

}  // namespace

bool ReadAddress(std::u16string_view address, const AddressLimits& limits,
                 ReadAddressParts& parts) {
    using End = ReadAddressParts::End;
    parts = ReadAddressParts{};
    // The host: whatever precedes a "//" before it is dropped. Until the host ends, the
    // accepted text is the current segment, held to both limits.
    std::size_t start = 0;
    std::size_t slash = address.find(u'/');
    for (;;) {
        const std::size_t end = slash == NONE ? address.size() : slash;
        if (end - start > limits.segment || end - start > limits.path) return false;
        if (slash == NONE) {
            parts.accepted = address.substr(start);
            return true;  // End::HOST
        }
        if (slash + 1 >= address.size() || address[slash + 1] != u'/') break;
        start = slash + 2;
        slash = address.find(u'/', start);
    }
    parts.host = address.substr(start, slash - start);
    parts.accepted = address.substr(start);

    // The segments, read in one pass: a '/' ends a segment, and a '.' the run after the one
    // before it, which the extension limit holds to. An empty segment is left out of the
    // accepted path.
    std::size_t acceptedLength = slash + 1 - start;
    const std::size_t foldersStart = slash + 1;
    std::size_t foldersEnd = foldersStart;
    std::size_t segmentStart = slash + 1;
    std::size_t dot = NONE;  // the last '.' of the segment in hand
    for (std::size_t at = segmentStart;; ++at) {
        if (at < address.size() && address[at] != u'/') {
            if (address[at] == u'.') {
                if (dot != NONE && at - dot - 1 > limits.extension) return false;
                dot = at;
            }
            continue;
        }
        const std::size_t length = at - segmentStart;
        if (length > limits.segment || (dot != NONE && at - dot - 1 > limits.extension)) {
            return false;
        }
        acceptedLength += length;
        if (at == address.size()) break;
        if (length != 0) {
            ++acceptedLength;
            foldersEnd = at + 1;
        }
        segmentStart = at + 1;
        dot = NONE;
    }
    if (acceptedLength > limits.path) return false;
    parts.folders = address.substr(foldersStart, foldersEnd - foldersStart);
    parts.last = address.substr(segmentStart);
    if (dot == NONE) {
        parts.end = End::SEGMENT;
    } else {
        parts.end = End::EXTENSION;
        parts.extension = address.substr(dot + 1);
    }
    return true;
}

void AppendWithoutEmptySegments(std::u16string_view text, std::u16string& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'/', start);
        if (end == NONE) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, end + 1 - start));
        while (end < text.size() && text[end] == u'/') ++end;
        start = end;
    }
}

}  // namespace bw
