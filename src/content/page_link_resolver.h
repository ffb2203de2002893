#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/url_reference.h"

namespace bw {

// Where the links of one page point: each href resolved against the page's last base element
// (itself resolved against the page's address) or else the page's address, its fragment and
// query dropped and its path decoded (ResolveLinkAddressAndHost), and told apart by its host.
class PageLinkResolver {
  public:
    enum class Target : std::uint8_t {
        NONE,         // another scheme, nothing to resolve against, or no host
        PAGE_ITSELF,  // an empty href or a bare fragment
        INNER,        // on the site's host (ASCII letter case aside)
        OUTER,        // on another host
    };

    // Both must outlive the resolver.
    PageLinkResolver(std::u16string_view pageAddress, std::u16string_view siteName)
        : pageAddress(pageAddress), siteName(siteName), baseParts(SplitUrl(pageAddress)) {}

    // A base element's href: it counts resolved against the page; one that cannot be
    // resolved leaves the page's own address as the base.
    void SetBase(std::u16string_view href);
    // Resolves href; address holds the result for INNER and OUTER.
    [[nodiscard]] Target Resolve(std::u16string_view href, std::u16string& address) const;
    // Resolves href, an empty one or a bare fragment as the base itself: true, with address,
    // when it is on the site's host.
    [[nodiscard]] bool ResolveOnSite(std::u16string_view href, std::u16string& address) const;

  private:
    bool IsSiteHost(std::u16string_view host) const;

    std::u16string_view pageAddress;
    std::u16string_view siteName;
    std::optional<std::u16string> base;
    UrlParts baseParts;  // of base, or of pageAddress when there is none
};

}  // namespace bw
