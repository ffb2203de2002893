#include "httpcrawl/site_address.h"

#include <algorithm>

#include "content/host_of_address.h"
#include "content/utf8_text.h"
#include "platform/internet/canonical_url.h"

namespace bw {
namespace {

// Room for a canonical address, in UTF-16 units with a terminator.
constexpr std::size_t CANONICAL_CAPACITY = 2100;

template <typename Char>
Char LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + 32) : c;
}

template <typename Char>
bool StartsWithNoCase(std::basic_string_view<Char> text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != static_cast<Char>(prefix[i])) return false;
    }
    return true;
}

// The length of the scheme prefix that text starts with (0: none), and its scheme.
template <typename Char>
std::size_t SchemeLength(std::basic_string_view<Char> text, SiteScheme& scheme) {
    if (StartsWithNoCase(text, "https://")) {
        scheme = SiteScheme::HTTPS;
        return 8;
    }
    scheme = SiteScheme::HTTP;
    return StartsWithNoCase(text, "http://") ? 7 : 0;
}

}  // namespace

std::u16string SiteAddress::Origin() const { return std::u16string(SchemePrefix(scheme)) + host; }

std::string SiteAddress::RequestUrl(std::u16string_view path) const {
    return RequestUrlFromHost(host + std::u16string(path));
}

std::string SiteAddress::RequestUrlFromHost(std::u16string_view address) const {
    const std::u16string_view addressHost = address.substr(0, address.find(u'/'));
    std::u16string full(SchemePrefix(scheme));
    full += IsHost(addressHost) ? std::u16string_view(host) : addressHost;
    full += address.substr(addressHost.size());
    std::u16string canonical;
    if (!InternetCanonicalizeUrl(full, CANONICAL_CAPACITY, canonical)) return {};
    return WideToUtf8(canonical);
}

bool SiteAddress::IsHost(std::u16string_view other) const {
    if (other.size() != host.size()) return false;
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (LowerAscii(other[i]) != LowerAscii(host[i])) return false;
    }
    return true;
}

bool SiteAddress::Holds(std::string_view url) const {
    SiteAddress other;
    return SiteOfUrl(url, other) && IsHost(other.host);
}

std::string SiteAddress::Normalized(const std::string& url) const {
    if (!Holds(url)) return url;
    const std::size_t hostStart = url.find("//") + 2;
    const std::size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    return url.substr(0, hostStart) + WideToUtf8(host) + url.substr(hostEnd);
}

bool ReadTypedAddress(std::u16string_view typed, SiteAddress& site, std::u16string& address) {
    const std::size_t prefix = SchemeLength(typed, site.scheme);
    address.assign(typed.substr(prefix));
    site.host.clear();
    return HostOfAddress(address, site.host);
}

bool SiteOfUrl(std::string_view url, SiteAddress& site) {
    const std::size_t prefix = SchemeLength(url, site.scheme);
    if (prefix == 0) return false;
    const std::string_view rest = url.substr(prefix);
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (host.empty()) return false;
    site.host = Utf8ToWide(host);
    return true;
}

}  // namespace bw
