#pragma once

#include <string>

#include "crawl/page_rule_settings.h"

namespace bw {

// What the user asked the local crawl for, made once by the front end.
struct LocalCrawlRequest {
    // The folder that holds the site image, as typed or chosen.
    std::u16string folder;
    // The site's domain, as typed ("www.example.com"); its host names the site.
    std::u16string domain;
    // robots.txt is read from the site folder.
    PageRuleSettings pageRules;
};

}  // namespace bw
