#pragma once

#include "crawl/http_crawl_settings.h"
#include "crawl/page_rule_settings.h"

namespace bw {

// What the user chose in the crawl options, kept between runs: how the HTTP crawl treats the
// server, and which pages every crawl reads and maps.
struct CrawlOptions {
    HttpCrawlSettings http{};
    PageRuleSettings pageRules{};

    bool operator==(const CrawlOptions&) const = default;
};

}  // namespace bw
