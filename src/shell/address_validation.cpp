#include "shell/address_validation.h"

#include <string>
#include <string_view>

#include "platform/window/window_api.h"

namespace bw {

namespace {

// The host ends at the first slash; a ":port" of one to five digits may close it.
std::size_t PortStart(std::u16string_view text) {
    const std::u16string_view host = text.substr(0, text.find(u'/'));
    const std::size_t colon = host.rfind(u':');
    if (colon == std::u16string_view::npos) return std::u16string_view::npos;
    const std::u16string_view digits = host.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return std::u16string_view::npos;
    for (const char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::u16string_view::npos;
    }
    return colon;
}

// Four decimal numbers of 0 to 255 between dots: "192.0.2.7".
bool IsIpv4Literal(std::u16string_view host) {
    int numbers = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find(u'.', start);
        const std::u16string_view number = host.substr(start, dot - start);
        if (number.empty() || number.size() > 3) return false;
        int value = 0;
        for (const char16_t unit : number) {
            if (unit < u'0' || unit > u'9') return false;
            value = value * 10 + (unit - u'0');
        }
        if (value > 255 || ++numbers > 4) return false;
        if (dot == std::u16string_view::npos) return numbers == 4;
        start = dot + 1;
    }
}

// The dot rule, stated for names.
bool HasPlausibleDots(std::u16string_view text) {
    std::size_t length = text.size();
    // Positions count from 1, as the rule is stated.
    std::size_t lastDotIndex = text.rfind(u'.');
    if (lastDotIndex == std::u16string_view::npos || lastDotIndex == 0) return false;
    std::size_t d = lastDotIndex + 1;
    std::size_t slashIndex = text.find(u'/');
    if (slashIndex != std::u16string_view::npos) {
        std::size_t s = slashIndex + 1;
        if (d < s && s <= d + 2) return false;
    } else {
        std::size_t after = length - d;
        if (after < 2 || after > 4) return false;
    }
    std::size_t earlierDotIndex = text.substr(0, lastDotIndex).rfind(u'.');
    if (earlierDotIndex != std::u16string_view::npos) {
        std::size_t p = earlierDotIndex + 1;
        if (d - p <= 2 || p == 1) return false;
    }
    return true;
}

}  // namespace

bool IsPlausibleAddress(std::u16string_view text) {
    if (text.size() < MIN_TYPED_ADDRESS_LENGTH || text.size() > MAX_TYPED_ADDRESS_LENGTH) {
        return false;
    }
    // A server on another port, or named by its IPv4 address, is as plausible as its host:
    // the dot rule is about names, and without this an FTP server on port 2121 or an
    // intranet server at 10.0.0.100 could not be typed at all.
    std::u16string_view address = text;
    if (const std::size_t scheme = text.find(u"://"); scheme != std::u16string_view::npos) {
        address = text.substr(scheme + 3);
    }
    const std::size_t hostEnd = address.find(u'/');
    const std::size_t port = PortStart(address);
    if (port == std::u16string_view::npos) {
        return IsIpv4Literal(address.substr(0, hostEnd)) || HasPlausibleDots(text);
    }
    if (IsIpv4Literal(address.substr(0, port))) return true;
    std::u16string unported(address.substr(0, port));
    if (hostEnd != std::u16string_view::npos) unported += address.substr(hostEnd);
    return HasPlausibleDots(unported);
}

bool ValidateAddressText(WindowHandle edit) {
    int length = GetWindowTextLength(edit);
    if (length < static_cast<int>(MIN_TYPED_ADDRESS_LENGTH) ||
        length > static_cast<int>(MAX_TYPED_ADDRESS_LENGTH)) {
        return false;
    }
    std::u16string text = GetWindowTextString(edit);
    return !text.empty() && IsPlausibleAddress(text);
}

}  // namespace bw
