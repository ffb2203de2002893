#pragma once

#include <cstdint>
#include <string>

#include "platform/internet/http_response.h"

namespace bw {

class SiteRequests;
struct SiteAddress;

// Where a chain of redirects ended.
struct RedirectEnd {
    enum class Kind : std::uint8_t {
        ANSWERED,    // a reply that is not a redirect (or names no usable Location)
        OTHER_SITE,  // a redirect to another site, not followed
        LOOP,        // a redirect to an address met before in the chain
        TOO_MANY,    // a redirect past MAX_REDIRECTS in a row
    };
    Kind kind = Kind::ANSWERED;
    // ANSWERED: the address that answered; otherwise the target not followed.
    std::string url;
    // ANSWERED: its answer, kept by the requests.
    const HttpResponse* response = nullptr;
    int redirects = 0;  // followed
};

// Follows the redirects from url, whose answer is `answer`, through requests, so that every
// address is asked once and a redirect met again is answered from memory: at most
// MAX_REDIRECTS in a row, and a target met before in the chain ends it as a LOOP. With a
// site, a target off it ends the chain unasked; without, any http or https target is
// followed. The answers of the redirects on the way are released.
[[nodiscard]] RedirectEnd FollowRedirects(SiteRequests& requests, const std::string& url,
                                          const HttpResponse& answer, const SiteAddress* site);

}  // namespace bw
