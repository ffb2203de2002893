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
    auto found = answers.find(std::u16string(address));
    if (found == answers.end()) {
        found = answers.emplace(std::u16string(address), AskServer(address)).first;
    }
    if (!found->second.answered) return false;
    answeredUrl = found->second.answeredUrl;
    location = found->second.location;
    return true;
}

PoolDirectoryProbe::Answer PoolDirectoryProbe::AskServer(std::u16string_view address) {
    Answer result;
    const std::string url = site.RequestUrlFromHost(address);
    if (url.empty()) return result;
    if (!requests.Asked(url)) ++questionsStarted;
    const HttpResponse& answer = requests.Answer(url);
    const RedirectEnd end = FollowRedirects(requests, url, answer, &site);
    if (!NamesAPage(url)) requests.Release(url);
    if (end.kind != RedirectEnd::Kind::ANSWERED) return result;
    if (!NamesAPage(end.url)) requests.Release(end.url);
    if (!end.response->contentLocation) return result;
    result.location = Utf8ToWide(*end.response->contentLocation);
    if (result.location.size() >= LOCATION_CAPACITY) return {};
    result.answeredUrl = Utf8ToWide(end.url);
    result.answered = true;
    return result;
}

bool PoolDirectoryProbe::Expect(std::u16string_view address) {
    const std::u16string key(address);
    if (answers.contains(key) || !expected.insert(key).second) return false;
    const std::string url = site.RequestUrlFromHost(address);
    if (url.empty() || requests.Asked(url)) return false;
    requests.Expect(url);
    ++questionsStarted;
    return true;
}

}  // namespace bw
