#pragma once

#include <string>

#include "crawl/http_crawl_settings.h"

namespace bw {

// The log line that opens every HTTP crawl with its settings, for example "Crawl settings: 4
// connections at once, no pause between requests, certificates verified". A crawl that
// skips certificate checks says so in capitals.
[[nodiscard]] std::u16string CrawlSettingsText(const HttpCrawlSettings& settings);

}  // namespace bw
