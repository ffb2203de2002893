#pragma once

#include <cstddef>
#include <string>

#include "crawl/http_crawl_settings.h"
#include "crawl/page_rule_settings.h"

namespace bw {

// What the user asked the HTTP crawl for, made once by the front end.
struct HttpCrawlRequest {
    // Longest part of the address the crawl reads; the rest is ignored.
    static constexpr std::size_t MAX_ADDRESS_LENGTH = 2099;

    // The site's address as typed: a host, or a host and a start page, with or without
    // "http://" or "https://" ("www.example.com/index.html").
    std::u16string address;
    HttpCrawlSettings settings;
    PageRuleSettings pageRules;
};

}  // namespace bw
