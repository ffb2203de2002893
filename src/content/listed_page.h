#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "content/link_targets.h"

namespace bw {

// What the listing crawls (a local folder, an FTP server) share about their pages: every page
// file is in the tree before the first is read, and each is then read once, in the tree's
// order.

// Opens the progress display for the page phase: the site total is the page count, and the
// "Inner Links:" row starts at 1 on the page and at the page count for the site, since every
// listed page counts as reached by one link. *links.listedLinkAllowance becomes the page
// count (links must carry one). False when the display cannot be shown.
[[nodiscard]] bool ShowListedPagesProgress(LinkTargets links);

// Reads the bytes of a page file that the crawl got from page's file (address: its BuildUrl):
// decodes them (the character set the page declares, else UTF-8 or windows-1252), extracts
// their links (COUNT_LINKS) into links and confirms the page, weekly at priority 0.5. An empty
// file leaves the page as it was. text is scratch.
void AnalysePageFile(LinkTargets links, std::uint32_t page, std::u16string_view address,
                     std::string_view bytes, std::u16string& text);

// Ends a page, read or not: counts it as processed, shows the count as the site position and
// marks the page visited.
void FinishListedPage(LinkTargets links, std::uint32_t page);

}  // namespace bw
