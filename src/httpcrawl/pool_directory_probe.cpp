#include "httpcrawl/pool_directory_probe.h"

#include <string>

#include "content/file_extension.h"
#include "content/utf8_text.h"
#include "httpcrawl/redirect_chain.h"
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
    const std::string url = site.RequestUrlFromHost(address);
    if (url.empty()) return false;
    const HttpResponse& answer = requests.Answer(url);
    const RedirectEnd end = FollowRedirects(requests, url, answer, &site);
    if (!NamesAPage(url)) requests.Release(url);
    if (end.kind != RedirectEnd::Kind::ANSWERED) return false;
    if (!NamesAPage(end.url)) requests.Release(end.url);
    if (!end.response->contentLocation) return false;
    location = Utf8ToWide(*end.response->contentLocation);
    if (location.size() >= LOCATION_CAPACITY) return false;
    answeredUrl = Utf8ToWide(end.url);
    return true;
}

}  // namespace bw
