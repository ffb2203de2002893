#pragma once

#include <cstdint>
#include <string>

#include "content/link_targets.h"
#include "platform/internet/http_response.h"

namespace bw {

class ProcessingLog;
class SiteRequests;
struct PageAddress;
struct SiteAddress;

// A page of the loop whose answer is a redirect: the crawl follows it on the site
// (FollowRedirects) and logs where it went, under "Getting HTTP Page":
//  - to a page of the site that answers: "OK ... redirected to <address>"; the target is
//    filed as reached from the server (a directory through the probe) and counted as a link
//    of the page, which is marked as a redirect to it (not in the map);
//  - to another site: "OK ... redirected to another site: <address>", counted as an outer
//    link, the page marked as a redirect to it;
//  - to an address that fails, in a loop, or past MAX_REDIRECTS: "Failed ..." and why; the
//    page stays unreached.
// A redirect whose Location cannot be followed is logged as the failure it is.
struct PageRedirectEnd {
    // The response to read as the page's own when the redirects only changed the scheme or
    // the host's letter case (the site's address of the page answered); else null.
    const HttpResponse* content = nullptr;
    std::string contentUrl;  // the address that gave content
    bool stopped = false;    // the crawl's stop ended the chain; nothing was logged or marked
};
[[nodiscard]] PageRedirectEnd FollowPageRedirect(LinkTargets targets, ProcessingLog& log,
                                                 SiteRequests& requests, const SiteAddress& site,
                                                 std::uint32_t page, const PageAddress& address,
                                                 const HttpResponse& answer);

}  // namespace bw
