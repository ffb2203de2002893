#pragma once

#include <cstdint>

#include "httpcrawl/site_address.h"

namespace bw {

class ProcessingLog;
class SiteRequests;
class SiteTree;

// Keeps the crawl's connections busy with the pages it will read next. From the page in
// hand it walks on in NextUnvisitedPage order and asks for every page not asked before, and
// for the targets on the site of the redirects that have answered, while fewer fetches run
// than there are connections and within a window of pages ahead; the answers wait in the
// crawl's requests until their page's turn. The crawl still reads
// every page in its order, so what it finds does not depend on how many fetches run at once.
// Waiting bodies are held to HELD_BYTES_CAP: past it nothing more is fetched ahead (logged
// once), and each page is fetched in its turn.
class PagesAhead {
  public:
    static constexpr std::uint64_t HELD_BYTES_CAP = 256ull << 20;
    // Pages looked ahead per connection.
    static constexpr std::uint32_t PAGES_PER_CONNECTION = 4;

    // Every reference must outlive this object; site may change between calls.
    PagesAhead(const SiteTree& tree, SiteRequests& requests, const SiteAddress& site,
               ProcessingLog& log, std::uint32_t connections)
        : tree(tree), requests(requests), site(site), log(log), connections(connections) {}

    // Takes the answers that have arrived and asks for page and those after it.
    void From(std::uint32_t page);

  private:
    // Asks for url, then for the next target of each redirect on the site it has answered.
    void Expect(std::string url);

    const SiteTree& tree;
    SiteRequests& requests;
    const SiteAddress& site;
    ProcessingLog& log;
    std::uint32_t connections;
    bool capLogged = false;
};

}  // namespace bw
