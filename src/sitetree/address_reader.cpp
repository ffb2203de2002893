#include "sitetree/address_reader.h"

namespace bw {
namespace {

constexpr std::size_t NONE = std::u16string_view::npos;

// True when a run of text after one of its '.' (up to the next '.' or the end) is longer
// than limit.
bool HasLongExtension(std::u16string_view segment, std::size_t limit) {
    std::size_t dot = segment.find(u'.');
    while (dot != NONE) {
        const std::size_t next = segment.find(u'.', dot + 1);
        const std::size_t end = next == NONE ? segment.size() : next;
        if (end - dot - 1 > limit) return true;
        dot = next;
    }
    return false;
}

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

    // The segments; an empty one is left out of the accepted path.
    std::size_t acceptedLength = slash + 1 - start;
    const std::size_t foldersStart = slash + 1;
    std::size_t foldersEnd = foldersStart;
    std::size_t segmentStart = slash + 1;
    for (;;) {
        slash = address.find(u'/', segmentStart);
        const std::size_t end = slash == NONE ? address.size() : slash;
        const std::u16string_view segment = address.substr(segmentStart, end - segmentStart);
        if (segment.size() > limits.segment || HasLongExtension(segment, limits.extension)) {
            return false;
        }
        acceptedLength += segment.size();
        if (slash == NONE) break;
        if (!segment.empty()) {
            ++acceptedLength;
            foldersEnd = slash + 1;
        }
        segmentStart = slash + 1;
    }
    if (acceptedLength > limits.path) return false;
    parts.folders = address.substr(foldersStart, foldersEnd - foldersStart);
    parts.last = address.substr(segmentStart);
    const std::size_t dot = parts.last.rfind(u'.');
    if (dot == NONE) {
        parts.end = End::SEGMENT;
    } else {
        parts.end = End::EXTENSION;
        parts.extension = parts.last.substr(dot + 1);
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
