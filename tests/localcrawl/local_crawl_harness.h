#pragma once

#include <string>
#include <utility>

#include "httpcrawl/crawl_harness.h"
#include "localcrawl/local_crawl.h"

namespace bw::test {

// A local crawl's whole environment: the real tree, log and progress figures with recorders
// for the windows. No mirror: a listing crawl builds the tree unmirrored and leaves the view
// to Rebuild, which the recorder does not do.
struct LocalCrawlHarness : CrawlHarness {
    LocalCrawlHarness() { tree.SetMirror(nullptr); }

    // Runs the crawl for a domain and a folder text.
    bool Crawl(std::u16string domain, std::u16string folder) {
        return CrawlLocalSite({std::move(folder), std::move(domain), {}}, Environment());
    }
    bool Crawl(const LocalCrawlRequest& request) { return CrawlLocalSite(request, Environment()); }
};

}  // namespace bw::test
