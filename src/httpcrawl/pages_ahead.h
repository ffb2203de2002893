#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "httpcrawl/page_address.h"
#include "httpcrawl/site_address.h"

namespace bw {

class ExclusionRules;
class PoolDirectoryProbe;
class ProcessingLog;
class SiteRequests;
class SiteTree;

// Keeps the crawl's connections busy with the pages it will read next. From the page in
// hand it walks on in NextUnvisitedPage order and asks for every page not asked before, and
// for the targets on the site of the redirects that have answered, while fewer fetches run
// than there are connections and within a window of pages ahead; the answers wait in the
// crawl's requests until their page's turn. The crawl still reads
// every page in its order, so what it finds does not depend on how many fetches run at once.
// Waiting bodies are held to a cap (HELD_BYTES_CAP unless told): past it nothing more is
// fetched ahead (logged once), and each page is fetched in its turn. A page that one of the
// user's "do not crawl" rules matches is never asked for.
//
// The pages of the window that have arrived are read ahead for their directory links, whose
// questions to the server (the directory probe's) then run beside the page fetches instead of
// one after another in the page's turn. A site whose directories are all known stops paying
// for it: after QUIET_PAGES pages read ahead that held no new directory, pages are read ahead
// again only once the crawl itself meets a directory not asked before.
class PagesAhead {
  public:
    static constexpr std::uint64_t HELD_BYTES_CAP = 256ull << 20;
    // Pages looked ahead per connection.
    static constexpr std::uint32_t PAGES_PER_CONNECTION = 4;
    static constexpr std::uint32_t QUIET_PAGES = 64;

    // Every reference must outlive this object; site may change between calls.
    PagesAhead(const SiteTree& tree, SiteRequests& requests, PoolDirectoryProbe& probe,
               const SiteAddress& site, const ExclusionRules& exclusions, ProcessingLog& log,
               std::uint32_t connections, std::uint64_t heldBytesCap = HELD_BYTES_CAP)
        : tree(tree),
          requests(requests),
          probe(probe),
          site(site),
          exclusions(exclusions),
          log(log),
          connections(connections),
          heldBytesCap(heldBytesCap) {}

    // Takes the answers that have arrived and asks for page and those after it.
    void From(std::uint32_t page);

  private:
    // Asks for url, then for the next target of each redirect on the site it has answered.
    void Expect(std::string url);
    // The address the page is asked at, made once; no request address for an excluded page.
    const PageAddress& AddressOf(std::uint32_t page);
    // Reads page (answered at url) for its directory links, once, when its answer is there.
    void ReadAhead(std::uint32_t page, const PageAddress& address);
    [[nodiscard]] bool ReadingAhead();

    const SiteTree& tree;
    SiteRequests& requests;
    PoolDirectoryProbe& probe;
    const SiteAddress& site;
    const ExclusionRules& exclusions;
    ProcessingLog& log;
    std::uint32_t connections;
    std::uint64_t heldBytesCap;
    bool capLogged = false;
    std::unordered_map<std::uint32_t, PageAddress> addresses;  // of the pages ahead
    std::unordered_set<std::uint32_t> readAhead;               // the pages read ahead
    std::uint32_t quietPages = 0;
    std::uint64_t questionsSeen = 0;
};

}  // namespace bw
