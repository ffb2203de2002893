#include "httpcrawl/pool_directory_probe.h"

#include <string>

#include "content/content_kind.h"
#include "content/file_extension.h"
#include "content/utf8_text.h"
#include "httpcrawl/directory_index_pages.h"
#include "httpcrawl/http_page_steps.h"
#include "httpcrawl/redirect_chain.h"
#include "httpcrawl/site_requests.h"

namespace bw {
namespace {

// The last segment of url names a page (which the crawl may yet read).
bool NamesAPage(std::string_view url) {
    return IsPageFileName(Utf8ToWide(url.substr(url.rfind('/') + 1)));
}

// url, whose last segment has no extension, answered with HTML: a page by its content.
bool IsPageByContent(std::string_view url, const HttpResponse& response) {
    const std::string_view last = url.substr(url.rfind('/') + 1);
    return !last.empty() && last.find('.') == std::string_view::npos && IsHtmlPage(response);
}

}  // namespace

const PoolDirectoryProbe::Answer& PoolDirectoryProbe::AnswerFor(std::u16string_view address) {
    auto found = answers.find(std::u16string(address));
    if (found == answers.end()) {
        found = answers.emplace(std::u16string(address), AskServer(address)).first;
    }
    return found->second;
}

bool PoolDirectoryProbe::Ask(std::u16string_view address, std::u16string& answeredUrl,
                             std::u16string& location) {
    const Answer& answer = AnswerFor(address);
    if (!answer.answered) return false;
    answeredUrl = answer.answeredUrl;
    location = answer.location;
    return true;
}

bool PoolDirectoryProbe::PageAt(std::u16string_view address, std::u16string& pageUrl) {
    const Answer& answer = AnswerFor(address);
    if (answer.pageUrl.empty()) return false;
    pageUrl = answer.pageUrl;
    return true;
}

PoolDirectoryProbe::Answer PoolDirectoryProbe::AskServer(std::u16string_view address) {
    Answer result;
    const std::string url = site.RequestUrlFromHost(address);
    if (url.empty()) return result;
    if (!requests.Asked(url)) ++questionsStarted;
    const HttpResponse& answer = requests.Answer(url);
    const RedirectEnd end = FollowRedirects(requests, url, answer, &site);
    const bool page = pagesByContent && end.kind == RedirectEnd::Kind::ANSWERED &&
                      !end.response->contentLocation && IsPageByContent(end.url, *end.response);
    if (directoryPages != nullptr && end.kind == RedirectEnd::Kind::ANSWERED &&
        end.url.ends_with('/') && IsHtmlPage(*end.response)) {
        directoryPages->NoteDirectory(end.url, *end.response->body);
    }
    // The bodies of pages wait for their turn; the others are of no more use.
    if (!NamesAPage(url) && !(page && url == end.url)) requests.Release(url);
    if (end.kind != RedirectEnd::Kind::ANSWERED) return result;
    if (!NamesAPage(end.url) && !page) requests.Release(end.url);
    if (page) {
        result.pageUrl = Utf8ToWide(end.url);
        return result;
    }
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
