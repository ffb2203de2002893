#pragma once

#include <cstdint>
#include <string>

#include "httpcrawl/site_address.h"

namespace bw {

class SiteTree;

// What the crawl asks for a page of the tree.
struct PageAddress {
    std::u16string url;            // as the tree builds it: the page's links resolve against it
    std::u16string canonicalPath;  // the path canonicalised, as the log names the page
    std::string requestUrl;        // the site's origin and the canonical path; empty: none
};

// The addresses of page; fields empty when the tree cannot build them (the request then
// asks nothing that a server could answer).
[[nodiscard]] PageAddress AddressOfPage(const SiteTree& tree, const SiteAddress& site,
                                        std::uint32_t page);

}  // namespace bw
