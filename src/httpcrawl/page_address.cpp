#include "httpcrawl/page_address.h"

#include <algorithm>

#include "content/utf8_text.h"
#include "platform/internet/canonical_url.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::size_t CANONICAL_PATH_CAPACITY = 2100;

}  // namespace

PageAddress AddressOfPage(const SiteTree& tree, const SiteAddress& site, std::uint32_t page) {
    PageAddress address;
    if (!tree.BuildUrl(page, address.url)) address.url.clear();
    // The page's path is the address after the scheme and the host.
    const std::u16string origin = site.Origin();
    const std::u16string_view path =
        std::u16string_view(address.url).substr(std::min(address.url.size(), origin.size()));
    if (!InternetCanonicalizeUrl(path, CANONICAL_PATH_CAPACITY, address.canonicalPath)) {
        address.canonicalPath.clear();
    }
    if (!address.canonicalPath.empty()) {
        address.requestUrl = WideToUtf8(origin + address.canonicalPath);
    }
    return address;
}

}  // namespace bw
