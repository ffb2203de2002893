#pragma once

#include <cstdint>

#include "content/link_batch.h"
#include "content/page_directives.h"

namespace bw {

// What link extraction keeps from page to page of one crawl. Owned by the crawl's run.
struct LinkScan {
    // Links of the page being read to pages already in the tree; link extraction sets both
    // to 0 at the start of every page.
    std::uint32_t repeatedInnerCount = 0;
    std::uint32_t repeatedInnerNofollowCount = 0;
    // Inner links of the whole crawl so far that the tree refused to file, their address, a
    // segment or an extension being longer than it takes; a page's are the difference.
    std::uint32_t refusedInnerLinks = 0;
    // What a page's scan found; kept between pages for its storage, empty between calls.
    LinkBatch batch;
    // What the page being read asks of crawlers; link extraction clears it at the start of
    // every page and leaves it filled for the crawl to read.
    PageDirectives directives;
};

}  // namespace bw
