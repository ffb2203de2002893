// An address as a page or server may name it, canonicalised before it is requested: the
// result holds only characters that may stand in an address, and canonicalising it again
// changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/internet/canonical_url.h"

namespace bw {
namespace {

// Room the callers give, in UTF-16 units with a terminator.
constexpr std::size_t CAPACITY = 2100;

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Unreserved, reserved and the escape character, with every '%' starting an escape.
bool OnlyUriCharacters(std::u16string_view text) {
    constexpr std::u16string_view MARKS = u"-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool alphanumeric =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (alphanumeric || MARKS.find(c) != std::u16string_view::npos) continue;
        if (c != u'%' || i + 2 >= text.size() || !IsHexDigit(text[i + 1]) ||
            !IsHexDigit(text[i + 2])) {
            return false;
        }
    }
    return true;
}

// "scheme://" at the start, as the callers' full addresses have it.
bool StartsWithScheme(std::u16string_view text) {
    std::size_t length = 0;
    while (
        length < text.size() &&
        ((text[length] >= u'a' && text[length] <= u'z') ||
         (text[length] >= u'A' && text[length] <= u'Z') ||
         (length > 0 && ((text[length] >= u'0' && text[length] <= u'9') || text[length] == u'+' ||
                         text[length] == u'-' || text[length] == u'.')))) {
        ++length;
    }
    return length > 0 && text.substr(length).starts_with(u"://");
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string address = bw::fuzz::WideText(bw::fuzz::AsBytes(data, size));
    std::u16string canonical = u"untouched";
    if (!bw::InternetCanonicalizeUrl(address, bw::CAPACITY, canonical)) {
        BW_FUZZ_CHECK(canonical.empty());
        return 0;
    }
    BW_FUZZ_CHECK(canonical.size() < bw::CAPACITY);
    BW_FUZZ_CHECK(bw::OnlyUriCharacters(canonical));
    // Callers hand over full addresses or paths from the root. Any other text may be a
    // relative path whose dot segments fold it into something that reads as a full address
    // ("http:/x/..//host"), which a second pass then treats as one.
    if (!address.starts_with(u'/') && !bw::StartsWithScheme(address)) return 0;
    std::u16string again;
    BW_FUZZ_CHECK(bw::InternetCanonicalizeUrl(canonical, bw::CAPACITY, again));
    BW_FUZZ_CHECK(again == canonical);
    return 0;
}
