#include "httpcrawl/pages_ahead.h"

#include "httpcrawl/page_address.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_requests.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {

void PagesAhead::Expect(std::string url) {
    for (int redirects = 0; redirects <= MAX_REDIRECTS && requests.Running() < connections;
         ++redirects) {
        requests.Expect(url);
        const HttpResponse* answer = requests.Arrived(url);
        std::string target;
        if (answer == nullptr || !RedirectTarget(url, *answer, target)) return;
        target = site.Normalized(target);
        if (!site.Holds(target)) return;
        url = std::move(target);
    }
}

void PagesAhead::From(std::uint32_t page) {
    requests.CollectArrived();
    if (requests.HeldBytes() >= HELD_BYTES_CAP) {
        if (!capLogged) {
            log.AppendLine(
                u"Pages fetched ahead hold 256 MiB: no more are fetched ahead until the crawl "
                u"has read them");
            capLogged = true;
        }
        return;
    }
    const std::uint32_t window = connections * PAGES_PER_CONNECTION;
    std::uint32_t ahead = page;
    for (std::uint32_t looked = 0; looked < window && requests.Running() < connections; ++looked) {
        std::string url = AddressOfPage(tree, site, ahead).requestUrl;
        if (!url.empty()) Expect(std::move(url));
        if (!tree.NextUnvisitedPageAfter(ahead, ahead)) return;
    }
}

}  // namespace bw
