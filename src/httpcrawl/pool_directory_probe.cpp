#include "httpcrawl/pool_directory_probe.h"

#include <string>

#include "content/file_extension.h"
#include "content/utf8_text.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_requests.h"

namespace bw {
namespace {

// The last segment of url names a page (which the crawl may yet read).
bool NamesAPage(std::string_view url) {
    return IsPageFileName(Utf8ToWide(url.substr(url.rfind('/') + 1)));
}

}  // namespace

bool PoolDirectoryProbe::Ask(std::u16string_view address, std::u16string& answeredUrl,
                             std::u16string& location) {
    std::string url = site.RequestUrlFromHost(address);
    if (url.empty()) return false;
    for (int redirects = 0;; ++redirects) {
        const HttpResponse& response = requests.Answer(url);
        if (!NamesAPage(url)) requests.Release(url);
        std::string target;
        if (!RedirectTarget(url, response, target)) {
            if (!response.contentLocation) return false;
            location = Utf8ToWide(*response.contentLocation);
            if (location.size() >= LOCATION_CAPACITY) return false;
            answeredUrl = Utf8ToWide(url);
            return true;
        }
        if (redirects == MAX_REDIRECTS || !site.Holds(target)) return false;
        url = std::move(target);
    }
}

}  // namespace bw
