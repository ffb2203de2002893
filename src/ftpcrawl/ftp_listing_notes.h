#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ftpcrawl/ftp_listing.h"

namespace bw {

// What the crawl left out of a listing besides what the reader left out.
struct CrawlOmissions {
    // Entries whose page address would be longer than the tree takes.
    std::size_t namesTooLong = 0;
    std::size_t maxAddressLength = 0;
    // The crawl's cap on listed items was reached in this listing: nothing more is listed.
    bool itemCapReached = false;
    std::uint32_t itemCap = 0;
};

// The notes of a directory's log entry: every kind of line or name the listing left out,
// with its count, and each cap reached, joined by "; "; empty when nothing was left out.
[[nodiscard]] std::u16string ListingNotes(const FtpListing& listing,
                                          const CrawlOmissions& omissions);

}  // namespace bw
