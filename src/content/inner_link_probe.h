#pragma once

#include <cstdint>
#include <string_view>

#include "content/link_targets.h"
#include "sitetree/filing_plan.h"

namespace bw {

// Files one resolved inner link found on page (a tree PAGE), read for filing by the tree
// (SiteTree::PlanFiling), and counts it: a new page on the page's inner counters, a known
// page in the scan's repeat counters (subject to the listed-link allowance). A directory or
// extension-less address is asked of targets.directoryProbe; the page its
// "Content-Location:" names, resolved against the address that answered, is filed
// FROM_SERVER and counted the same way; without a location, an address the probe finds to be
// a page by its content (DirectoryProbe::PageAt) is filed FROM_SERVER as that page. True when the
// link was filed and handled; false when it was not filed (a link the tree refuses, as too long for
// it, counts in the scan's refusedInnerLinks), there is no probe, or the probe or the location's
// filing failed.
[[nodiscard]] bool ProbeInnerLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page,
                                  bool nofollow);

// Files one resolved inner address without counting it (a link of a start page, read before
// the page loop; a canonical address): filed FROM_LINK, and a directory or extension-less
// address resolved with the server as ProbeInnerLink resolves it. True when something was
// filed.
[[nodiscard]] bool FileUncountedLink(LinkTargets targets, const FilingPlan& link);

// Counts an inner link of a page whose links are not to be followed (a robots nofollow), as a
// nofollow link, without filing anything: a page the tree holds in the scan's repeat
// counters, any other address on the page's inner nofollow counter; one the tree would refuse
// in the scan's refused links, as ProbeInnerLink counts it.
void CountUnfollowedLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page);

// Counts a link from a page to itself (an empty href or a bare fragment) without filing
// anything: as a link to a known page, in the scan's repeat counters (subject to the
// listed-link allowance).
void CountLinkToPageItself(LinkTargets targets, bool nofollow);

// Files an address on the site that the server sent page to (a redirect's target) as
// ProbeInnerLink files a link, but FROM_SERVER, so that a new page is reached; counted as a
// link of page.
[[nodiscard]] bool FileServerTarget(LinkTargets targets, std::u16string_view address,
                                    std::uint32_t page);

}  // namespace bw
