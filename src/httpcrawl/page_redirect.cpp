#include "httpcrawl/page_redirect.h"

#include <string>

#include "content/file_extension.h"
#include "content/inner_link_probe.h"
#include "content/utf8_text.h"
#include "httpcrawl/http_page_steps.h"
#include "httpcrawl/page_address.h"
#include "httpcrawl/redirect_chain.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_address.h"
#include "httpcrawl/site_requests.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

void CountOuterLink(LinkTargets& targets, std::uint32_t page) {
    PageInfo& info = targets.tree.page(page);
    targets.progress.CountOuterLink(static_cast<std::uint32_t>(++info.outerLinks));
}

// How the tree shows a target: from the site's root when it is on the site.
std::u16string ShownTarget(const SiteAddress& site, const std::u16string& readable) {
    const std::u16string origin = site.Origin();
    if (readable.size() > origin.size() && readable.starts_with(SchemePrefix(site.scheme)) &&
        site.IsHost(std::u16string_view(readable).substr(SchemePrefix(site.scheme).size(),
                                                         site.host.size()))) {
        return readable.substr(origin.size());
    }
    return readable;
}

}  // namespace

PageRedirectEnd FollowPageRedirect(LinkTargets targets, ProcessingLog& log, SiteRequests& requests,
                                   const SiteAddress& site, std::uint32_t page,
                                   const PageAddress& address, const HttpResponse& answer) {
    const RedirectEnd end = FollowRedirects(requests, address.requestUrl, answer, &site);
    const std::u16string_view detail = address.canonicalPath;
    if (end.kind == RedirectEnd::Kind::ANSWERED && end.response->outcome == FetchOutcome::STOPPED) {
        return {.content = nullptr, .contentUrl = {}, .stopped = true};
    }
    if (end.kind == RedirectEnd::Kind::ANSWERED && end.redirects > 0 &&
        end.response->outcome == FetchOutcome::SUCCESS &&
        SameAddressButScheme(end.url, address.requestUrl)) {
        (void)LogFetch(log, detail, *end.response);
        return {.content = end.response, .contentUrl = end.url, .stopped = false};
    }
    const bool answered = LogRedirectEnd(log, detail, end);
    if (end.redirects == 0 && end.kind == RedirectEnd::Kind::ANSWERED) return {};
    const std::u16string target = ReadableAddress(end.url);
    if (end.kind == RedirectEnd::Kind::OTHER_SITE) {
        CountOuterLink(targets, page);
        (void)targets.tree.MarkRedirect(page, target);
        return {};
    }
    if (end.kind != RedirectEnd::Kind::ANSWERED) return {};
    if (answered) {
        (void)FileServerTarget(targets, target, page);
        (void)targets.tree.MarkRedirect(page, ShownTarget(site, target));
    }
    // A page's answer waits for the page's turn; any other is not read.
    if (!answered || !IsPageFileName(target.substr(target.rfind(u'/') + 1))) {
        requests.Release(end.url);
    }
    return {};
}

}  // namespace bw
