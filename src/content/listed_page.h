#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "content/link_targets.h"

namespace bw {

// What the listing crawls (a local folder, an FTP server) share about their pages: every page
// file is in the tree before the first is read, and each is then read once, in the tree's
// order.

// Shows the listed pages in the progress display: the site total is the page count, and the
// "Inner Links:" row starts at 1 on the page and at the page count for the site, since every
// listed page counts as reached by one link. *links.listedLinkAllowance becomes the page count
// (links must carry one).
void ShowListedPages(LinkTargets links);

// What AnalysePageFile made of a page file.
struct PageFileReading {
    bool confirmed = false;          // the page was read and confirmed
    std::uint32_t linksLeftOut = 0;  // of its links, those the tree refused as too long
};

// Reads the bytes of a page file (address: the page's BuildUrl): decodes them slice by slice
// (the character set the page declares, else UTF-8 or windows-1252; release(done), unless
// empty, after each slice, as DecodePageTextInSlices calls it), extracts their links
// (COUNT_LINKS) into links, confirms the page, weekly at priority 0.5, and applies what the
// page asks of crawlers (ApplyPageDirectives). An empty file leaves the page as it was. text
// is scratch; a text of more than a mebi-unit gives its room back.
[[nodiscard]] PageFileReading AnalysePageFile(LinkTargets links, std::uint32_t page,
                                              std::u16string_view address, std::string_view bytes,
                                              std::u16string& text,
                                              const std::function<void(std::size_t done)>& release);

// The note of a page's log entry for links the tree refused ("3 links left out as too long");
// empty for none.
[[nodiscard]] std::u16string LinksLeftOutNote(std::uint32_t count);

// Ends a page, read or not: counts it as processed, shows the count as the site position and
// marks the page visited.
void FinishListedPage(LinkTargets links, std::uint32_t page);

}  // namespace bw
