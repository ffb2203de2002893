#pragma once

#include <string>

namespace bw {

// What the user asked the local crawl for, made once by the front end.
struct LocalCrawlRequest {
    // The folder that holds the site image, as typed or chosen.
    std::u16string folder;
    // The site's domain, as typed ("www.example.com"); its host names the site.
    std::u16string domain;
};

}  // namespace bw
