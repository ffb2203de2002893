#include "httpcrawl/redirect_target.h"

#include <algorithm>
#include <cstddef>

#include "content/link_address.h"
#include "content/utf8_text.h"
#include "httpcrawl/site_address.h"
#include "platform/internet/canonical_url.h"

namespace bw {
namespace {

// Room for a canonical address, in UTF-16 units with a terminator.
constexpr std::size_t CANONICAL_CAPACITY = 2100;

// What follows the host of an absolute address.
std::string_view PathOf(std::string_view url) {
    const std::size_t authority = url.find("//");
    const std::size_t path = url.find('/', authority == std::string_view::npos ? 0 : authority + 2);
    return path == std::string_view::npos ? std::string_view() : url.substr(path);
}

}  // namespace

bool IsRedirect(const HttpResponse& response) {
    const long status = response.status;
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
           response.location.has_value();
}

bool RedirectTarget(std::string_view url, const HttpResponse& response, std::string& target) {
    if (!IsRedirect(response)) return false;
    std::u16string address;
    std::u16string canonical;
    if (!ResolveLinkAddress(Utf8ToWide(url), Utf8ToWide(*response.location), address) ||
        !InternetCanonicalizeUrl(address, CANONICAL_CAPACITY, canonical)) {
        return false;
    }
    // Resolving against an address without a host can leave one without a host ("http:///").
    SiteAddress site;
    std::string resolved = WideToUtf8(canonical);
    if (!SiteOfUrl(resolved, site)) return false;
    // A scheme may come in any letter case ("HTTPS://"); it is asked for in lower case.
    const auto schemeEnd = resolved.begin() + static_cast<std::ptrdiff_t>(resolved.find(':'));
    std::transform(resolved.begin(), schemeEnd, resolved.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    target = std::move(resolved);
    return true;
}

bool SameAddressButScheme(std::string_view a, std::string_view b) {
    SiteAddress siteA;
    SiteAddress siteB;
    if (!SiteOfUrl(a, siteA) || !SiteOfUrl(b, siteB) || !siteA.IsHost(siteB.host)) return false;
    return PathOf(a) == PathOf(b);
}

std::u16string ReadableAddress(std::string_view url) {
    const std::u16string wide = Utf8ToWide(url);
    std::u16string readable;
    return ResolveLinkAddress(wide, wide, readable) ? readable : wide;
}

}  // namespace bw
