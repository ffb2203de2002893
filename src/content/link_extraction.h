#pragma once

#include <cstdint>
#include <string_view>

#include "content/link_targets.h"

namespace bw {

struct ReplyDirectives;

// How ExtractLinks treats the links of a page.
enum class LinkMode : std::uint8_t {
    FILE_LINKS,   // file inner links (the start pages of the HTTP crawl), nothing counted
    COUNT_LINKS,  // file inner links and count every link on the page
};

// Reads the decoded text of one page as browsers split markup (LinkTagReader: comments,
// script and style contents hold no links) and handles the link of every a, area and base
// start tag with an href: an empty href or a bare fragment names the page itself, which is
// counted as a repeated link in COUNT_LINKS mode and never filed; any other href is resolved
// against the last base element before it (itself resolved against pageAddress) or else
// pageAddress, its fragment and query dropped and its path's %XX escapes decoded. A link to the
// site's host (letter case aside) is inner and filed in targets.tree: in COUNT_LINKS mode
// through ProbeInnerLink, links to other hosts counted on the page; in FILE_LINKS mode through
// FileUncountedLink. Directory and extension-less links are asked of the probe in batches first.
// Links with a scheme other than http or https are ignored. The page's directives are left in
// targets.scan.directives: a robots meta element named "robots" or "brindlewick"
// (ReadRobotsDirectives), and the first canonical link element that names an address of the site,
// resolved as links are. reply, when given, holds what the reply's headers asked
// (ReadReplyDirectives): its noindex and nofollow count from the page's start, and its canonical
// targets come before any in the markup. From a robots nofollow on, the page's inner links are
// counted (CountUnfollowedLink) but not filed. Reports the scan's progress about 100 times, then
// UpdateTimes and ClearInnerPageCells; sets the scan's repeat counters to 0 first.
//
// page: the tree item of the text (0 allowed in FILE_LINKS mode only). pageAddress: the
// absolute address the text was read from (BuildUrl of the page, or the fetched address of
// a start page); when it is not absolute, relative links are dropped.
void ExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                  std::u16string_view text, LinkMode mode, const ReplyDirectives* reply = nullptr);

}  // namespace bw
