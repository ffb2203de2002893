#include "content/page_link_resolver.h"

#include <cstring>

#include "content/ascii_text.h"
#include "content/link_address.h"

namespace bw {

void PageLinkResolver::SetBase(std::u16string_view href) {
    std::u16string resolved;
    if (ResolveReference(pageAddress, TrimAsciiWhitespace(href), resolved)) {
        base = std::move(resolved);
        baseParts = SplitUrl(*base);
    } else {
        base.reset();
        baseParts = SplitUrl(pageAddress);
    }
}

PageLinkResolver::Target PageLinkResolver::Resolve(std::u16string_view href,
                                                   std::u16string& address) const {
    const std::u16string_view reference = TrimAsciiWhitespace(href);
    // An empty href or a bare fragment names the page being read, whatever the base.
    if (reference.empty() || reference[0] == u'#') return Target::PAGE_ITSELF;
    std::u16string_view host;
    if (!ResolveLinkAddressAndHost(baseParts, href, address, host)) return Target::NONE;
    return IsSiteHost(host) ? Target::INNER : Target::OUTER;
}

bool PageLinkResolver::ResolveOnSite(std::u16string_view href, std::u16string& address) const {
    std::u16string_view host;
    return ResolveLinkAddressAndHost(baseParts, href, address, host) && IsSiteHost(host);
}

// Host names compare without regard to ASCII letter case.
bool PageLinkResolver::IsSiteHost(std::u16string_view host) const {
    if (host.size() != siteName.size()) return false;
    // Most links name the site as it was typed; equal units are equal bytes.
    if (std::memcmp(host.data(), siteName.data(), host.size() * sizeof(char16_t)) == 0) {
        return true;
    }
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (LowerAscii(host[i]) != LowerAscii(siteName[i])) return false;
    }
    return true;
}

}  // namespace bw
