#pragma once

#include <cstdint>
#include <string_view>

#include "crawl/crawl_context.h"
#include "sitetree/filing_plan.h"

namespace bw {

// Room for an address asked of the server, and for the "Content-Location:" it answers,
// in UTF-16 units including a terminator.
inline constexpr std::size_t PROBE_ADDRESS_CAPACITY = 2100;
inline constexpr std::size_t PROBE_LOCATION_CAPACITY = 1050;

// Files one resolved inner link found on page (a tree PAGE), read for filing by the tree
// (SiteTree::PlanFiling), and counts it: a new page on
// the page's inner counters, a known page in the context's repeat counters (subject to
// knownLinkAllowance in listing crawls). A directory or extension-less address is asked
// of the server through the context's Internet session ("http://" + the address from the
// host on, redirects followed); the page its "Content-Location:" names, resolved against
// the address that answered, is filed FROM_SERVER and counted the same way. True when the link was
// filed and handled; false when it was not filed, the session is closed, or the request, its header
// or the location's filing failed (nothing counted then). The request is closed before return.
[[nodiscard]] bool ProbeInnerLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page,
                                  bool nofollow);

}  // namespace bw
