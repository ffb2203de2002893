#pragma once

#include <string>
#include <string_view>

#include "sitetree/tree_types.h"

namespace bw {

// The site an HTTP crawl reads: its scheme and host, and the addresses it asks for.
struct SiteAddress {
    SiteScheme scheme = SiteScheme::HTTP;
    std::u16string host;  // as typed, with any ":port"

    // The site's scheme and host: "https://www.example.com".
    [[nodiscard]] std::u16string Origin() const;
    // The address asked for a path of the site: Origin() + path canonicalised (UTF-8); empty
    // when it has no canonical form.
    [[nodiscard]] std::string RequestUrl(std::u16string_view path) const;
    // The same for an address read from the host on ("www.example.com/docs/"), asked with
    // the site's scheme; the site's host is written as the site writes it, so that one
    // address has one form whatever the letter case of the link.
    [[nodiscard]] std::string RequestUrlFromHost(std::u16string_view address) const;
    // True when url (absolute, UTF-8) is on the site: http or https, its host that of the
    // site (ASCII letter case aside).
    [[nodiscard]] bool Holds(std::string_view url) const;
    // url (absolute, UTF-8) with its host written as the site writes it when it is on the
    // site, so that one address has one form; url itself otherwise.
    [[nodiscard]] std::string Normalized(const std::string& url) const;
    // True when host is the site's host, ASCII letter case aside.
    [[nodiscard]] bool IsHost(std::u16string_view other) const;
};

// An address as the user typed it: "http://" or "https://" (letter case aside) chooses the
// scheme (http when there is none) and is dropped, leaving `address`; its host names the
// site (HostOfAddress). False, host empty, when the address has no host of at least four
// characters.
[[nodiscard]] bool ReadTypedAddress(std::u16string_view typed, SiteAddress& site,
                                    std::u16string& address);

// The scheme and host that url (absolute, UTF-8) names. False when it is neither http nor
// https or names no host.
[[nodiscard]] bool SiteOfUrl(std::string_view url, SiteAddress& site);

}  // namespace bw
