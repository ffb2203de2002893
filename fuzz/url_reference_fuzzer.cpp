// A base address and a reference as a page may hold them (first line the base, second the
// reference): splitting, resolving, the address a link is filed under and its host.
#include <cstdint>
#include <string>
#include <string_view>

#include "content/host_of_address.h"
#include "content/link_address.h"
#include "content/url_reference.h"
#include "fuzz_support.h"

namespace bw {
namespace {

bool Within(std::u16string_view part, std::u16string_view whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

bool IsHttpScheme(std::u16string_view scheme) {
    std::u16string lower;
    for (const char16_t c : scheme) lower.push_back(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    return lower == u"http" || lower == u"https";
}

void CheckSplit(std::u16string_view text) {
    const UrlParts parts = SplitUrl(text);
    for (const std::u16string_view part :
         {parts.scheme, parts.authority, parts.path, parts.query}) {
        BW_FUZZ_CHECK(Within(part, text));
    }
    BW_FUZZ_CHECK(parts.hasScheme || parts.scheme.empty());
    BW_FUZZ_CHECK(parts.hasAuthority || parts.authority.empty());
    BW_FUZZ_CHECK(parts.hasQuery || parts.query.empty());
}

void CheckResolution(std::u16string_view base, std::u16string_view reference) {
    std::u16string target = u"untouched";
    if (!ResolveReference(base, reference, target)) {
        BW_FUZZ_CHECK(target == u"untouched");
        return;
    }
    BW_FUZZ_CHECK(SplitUrl(target).hasScheme);
    BW_FUZZ_CHECK(target.find(u'#') == std::u16string::npos);
    // A resolved address is absolute, so resolving it against any base only removes the dot
    // segments an empty or query-only reference kept from the base path; after that it
    // stays itself.
    std::u16string clean;
    BW_FUZZ_CHECK(ResolveReference(reference, target, clean));
    std::u16string again;
    BW_FUZZ_CHECK(ResolveReference(base, clean, again) && again == clean);
}

void CheckLinkAddress(std::u16string_view base, std::u16string_view reference) {
    std::u16string address = u"untouched";
    if (!ResolveLinkAddress(base, reference, address)) {
        BW_FUZZ_CHECK(address == u"untouched");
        return;
    }
    // The path is decoded, so an escaped '?' or '#' may now stand in it as itself; the
    // scheme and authority are as resolved.
    const UrlParts parts = SplitUrl(address);
    BW_FUZZ_CHECK(parts.hasScheme && parts.hasAuthority);
    BW_FUZZ_CHECK(IsHttpScheme(parts.scheme));
    std::u16string again;
    BW_FUZZ_CHECK(ResolveLinkAddress(SplitUrl(base), reference, again) && again == address);
}

void CheckHost(std::u16string_view address) {
    std::u16string host = u"untouched";
    if (HostOfAddress(address, host)) {
        BW_FUZZ_CHECK(host.size() >= 4 && host.size() <= MAX_HOST_LENGTH);
        BW_FUZZ_CHECK(host.find(u'/') == std::u16string::npos);
    } else {
        BW_FUZZ_CHECK(host == u"untouched");
    }
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = bw::fuzz::WideText(bw::fuzz::AsBytes(data, size));
    const std::size_t lineEnd = text.find(u'\n');
    const std::u16string_view base = std::u16string_view(text).substr(0, lineEnd);
    const std::u16string_view reference = lineEnd == std::u16string::npos
                                              ? std::u16string_view{}
                                              : std::u16string_view(text).substr(lineEnd + 1);
    bw::CheckSplit(base);
    bw::CheckSplit(reference);
    bw::CheckResolution(base, reference);
    bw::CheckLinkAddress(base, reference);
    bw::CheckHost(base);
    return 0;
}
