#include "sitetree/address_reader.h"

namespace bw {

bool ReadAddress(std::u16string_view address, const AddressLimits& limits,
                 ReadAddressParts& parts) {
    using End = ReadAddressParts::End;
    parts = ReadAddressParts{};
    std::size_t acceptedStart = 0;   // where the text kept from the host on begins
    std::size_t emptySegments = 0;   // the '/' of empty segments after the host, left out
    std::size_t segmentStart = 0;    // position of the current segment in `address`
    std::size_t extensionStart = 0;  // position after the segment's last '.'
    std::size_t foldersStart = 0;
    std::size_t foldersEnd = 0;
    End state = End::HOST;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char16_t c = address[i];
        if (c == u'/') {
            if (state == End::HOST) {
                if (i + 1 < address.size() && address[i + 1] == u'/') {
                    acceptedStart = i + 2;
                    segmentStart = i + 2;
                    ++i;
                    continue;
                }
                parts.host = address.substr(segmentStart, i - segmentStart);
                state = End::SEGMENT;
                foldersStart = i + 1;
                foldersEnd = i + 1;
            } else if (i > segmentStart) {
                state = End::SEGMENT;
                foldersEnd = i + 1;
            } else {
                ++emptySegments;
            }
            segmentStart = i + 1;
            continue;
        }
        if (c == u'.' && state != End::HOST) {
            state = End::EXTENSION;
            extensionStart = i + 1;
        }
        if (i + 1 - segmentStart > limits.segment) return false;
        if (state == End::EXTENSION && i + 1 - extensionStart > limits.extension) return false;
        if (i + 1 - acceptedStart - emptySegments > limits.path) return false;
    }
    if (address.size() - acceptedStart - emptySegments > limits.path) return false;
    parts.end = state;
    parts.accepted = address.substr(acceptedStart);
    if (state != End::HOST) {
        parts.folders = address.substr(foldersStart, foldersEnd - foldersStart);
        parts.last = address.substr(segmentStart);
    }
    if (state == End::EXTENSION) parts.extension = address.substr(extensionStart);
    return true;
}

void AppendWithoutEmptySegments(std::u16string_view text, std::u16string& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'/', start);
        if (end == std::u16string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, end + 1 - start));
        while (end < text.size() && text[end] == u'/') ++end;
        start = end;
    }
}

}  // namespace bw
