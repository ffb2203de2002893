#include "httpcrawl/pages_ahead.h"

#include "content/directory_links_ahead.h"
#include "content/page_decoding.h"
#include "content/page_rules.h"
#include "content/reply_directives.h"
#include "httpcrawl/pool_directory_probe.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_requests.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// "256 MiB", or "2500 bytes" for a size of no whole mebibytes: a size as a log line names it.
std::u16string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t MEBIBYTE = 1u << 20;
    const std::string text = bytes % MEBIBYTE == 0 ? std::to_string(bytes / MEBIBYTE) + " MiB"
                                                   : std::to_string(bytes) + " bytes";
    return std::u16string(text.begin(), text.end());
}

}  // namespace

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

bool PagesAhead::ReadingAhead() {
    // A directory the crawl itself has met unasked: more may come.
    if (probe.QuestionsStarted() != questionsSeen) quietPages = 0;
    questionsSeen = probe.QuestionsStarted();
    return quietPages < QUIET_PAGES;
}

void PagesAhead::ReadAhead(std::uint32_t page, const PageAddress& address) {
    if (!ReadingAhead() || readAhead.contains(page)) return;
    const HttpResponse* answer = requests.Arrived(address.requestUrl);
    if (answer == nullptr) return;
    readAhead.insert(page);
    std::u16string text;
    // A page whose reply asks not to follow its links has none to ask about.
    if (answer->outcome != FetchOutcome::SUCCESS || !answer->body ||
        ReadReplyDirectives(*answer).nofollow ||
        !DecodePageText(*answer->body, answer->contentType.value_or(std::string()), text)) {
        return;
    }
    const std::size_t started = AskAboutDirectoryLinks(tree, probe, address.url, text);
    quietPages = started > 0 ? 0 : quietPages + 1;
    questionsSeen = probe.QuestionsStarted();
}

const PageAddress& PagesAhead::AddressOf(std::uint32_t page) {
    const auto found = addresses.find(page);
    if (found != addresses.end()) return found->second;
    PageAddress address = AddressOfPage(tree, site, page);
    if (CrawlExclusionOf(tree, exclusions, address.url) != nullptr) address.requestUrl.clear();
    return addresses.emplace(page, std::move(address)).first->second;
}

void PagesAhead::From(std::uint32_t page) {
    // The page in hand is read now and never comes ahead again.
    addresses.erase(page);
    readAhead.erase(page);
    requests.CollectArrived();
    const bool full = requests.HeldBytes() >= heldBytesCap;
    if (full && !capLogged) {
        log.AppendLine(u"Pages fetched ahead hold " + SizeText(heldBytesCap) +
                       u": no more are fetched ahead until the crawl has read them");
        capLogged = true;
    }
    const std::uint32_t window = connections * PAGES_PER_CONNECTION;
    // The page in hand is asked for as it is read; the walk starts after it.
    std::uint32_t ahead = page;
    for (std::uint32_t looked = 1; looked < window; ++looked) {
        if (!tree.NextUnvisitedPageAfter(ahead, ahead)) return;
        const bool fetching = !full && requests.Running() < connections;
        if (!fetching && !ReadingAhead()) return;
        const PageAddress& address = AddressOf(ahead);
        if (address.requestUrl.empty()) continue;
        if (fetching) Expect(address.requestUrl);
        // The page in hand asks about its directories batch by batch as it is read.
        ReadAhead(ahead, address);
    }
}

}  // namespace bw
