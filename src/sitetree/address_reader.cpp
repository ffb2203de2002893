#include "sitetree/address_reader.h"

namespace bw {

bool ReadAddress(std::u16string_view address, const AddressLimits& limits,
                 ReadAddressParts& parts) {
    using End = ReadAddressParts::End;
    parts = ReadAddressParts{};
    std::size_t segmentStart = 0;    // position of the current segment in `address`
    std::size_t extensionStart = 0;  // position after the segment's last '.'
    End state = End::HOST;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char16_t c = address[i];
        if (c == u'/') {
            const std::u16string_view segment = address.substr(segmentStart, i - segmentStart);
            if (state == End::HOST) {
                if (i + 1 < address.size() && address[i + 1] == u'/') {
                    parts.path.clear();
                    segmentStart = i + 2;
                    ++i;
                    continue;
                }
                parts.host = segment;
                state = End::SEGMENT;
                parts.path += u'/';
            } else if (!segment.empty()) {
                parts.directories.push_back(segment);
                state = End::SEGMENT;
                parts.path += u'/';
            }
            segmentStart = i + 1;
            continue;
        }
        if (c == u'.' && state != End::HOST) {
            state = End::EXTENSION;
            extensionStart = i + 1;
        }
        parts.path += c;
        if (i + 1 - segmentStart > limits.segment) return false;
        if (state == End::EXTENSION && i + 1 - extensionStart > limits.extension) return false;
        if (parts.path.size() > limits.path) return false;
    }
    if (parts.path.size() > limits.path) return false;
    parts.end = state;
    if (state != End::HOST) parts.last = address.substr(segmentStart);
    if (state == End::EXTENSION) parts.extension = address.substr(extensionStart);
    return true;
}

}  // namespace bw
