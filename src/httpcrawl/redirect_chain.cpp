#include "httpcrawl/redirect_chain.h"

#include <algorithm>
#include <vector>

#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_address.h"
#include "httpcrawl/site_requests.h"

namespace bw {

RedirectEnd FollowRedirects(SiteRequests& requests, const std::string& url,
                            const HttpResponse& answer, const SiteAddress* site) {
    RedirectEnd end;
    std::vector<std::string> chain{url};
    const HttpResponse* response = &answer;
    for (;;) {
        std::string target;
        if (!RedirectTarget(chain.back(), *response, target)) {
            end.url = chain.back();
            end.response = response;
            return end;
        }
        end.url = site != nullptr ? site->Normalized(target) : target;
        if (site != nullptr && !site->Holds(target)) {
            end.kind = RedirectEnd::Kind::OTHER_SITE;
            return end;
        }
        target = end.url;
        if (std::find(chain.begin(), chain.end(), target) != chain.end()) {
            end.kind = RedirectEnd::Kind::LOOP;
            return end;
        }
        if (end.redirects == MAX_REDIRECTS) {
            end.kind = RedirectEnd::Kind::TOO_MANY;
            return end;
        }
        if (chain.size() > 1) requests.Release(chain.back());
        ++end.redirects;
        chain.push_back(target);
        response = &requests.Answer(target);
    }
}

}  // namespace bw
