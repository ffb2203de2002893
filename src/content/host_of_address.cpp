#include "content/host_of_address.h"

#include <algorithm>

namespace bw {

bool HostOfHostText(std::u16string_view hostText, std::u16string_view& host) {
    constexpr std::size_t MIN_HOST_LENGTH = 4;
    const std::size_t length = std::min(hostText.size(), MAX_HOST_LENGTH);
    if (length < MIN_HOST_LENGTH) return false;
    host = hostText.substr(0, length);
    return true;
}

bool HostOfAddress(std::u16string_view address, std::u16string_view& host) {
    std::size_t start = 0;
    std::size_t end = address.size();
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] != u'/') continue;
        if (i + 1 < address.size() && address[i + 1] == u'/') {
            start = i + 2;
            ++i;
            continue;
        }
        end = i;
        break;
    }
    return HostOfHostText(address.substr(start, end - start), host);
}

bool HostOfAddress(std::u16string_view address, std::u16string& host) {
    std::u16string_view found;
    if (!HostOfAddress(address, found)) return false;
    host.assign(found);
    return true;
}

}  // namespace bw
