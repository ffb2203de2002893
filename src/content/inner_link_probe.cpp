#include "content/inner_link_probe.h"

#include <string>

#include "content/link_address.h"
#include "platform/internet/canonical_url.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// Closes the probe's request however the probe ends.
class RequestCloser {
  public:
    explicit RequestCloser(UrlRequest& request) : request(request) {}
    ~RequestCloser() { request.Close(); }
    RequestCloser(const RequestCloser&) = delete;
    RequestCloser& operator=(const RequestCloser&) = delete;

  private:
    UrlRequest& request;
};

void CountNewPage(LinkTargets& targets, std::uint32_t page, bool nofollow) {
    targets.progress.SetSiteTotal(targets.tree.pageCount());
    if (!targets.tree.Contains(page)) return;
    PageInfo& info = targets.tree.page(page);
    if (nofollow) {
        targets.progress.CountInnerNofollowLink(
            static_cast<std::uint32_t>(++info.innerNofollowLinks));
    } else {
        targets.progress.CountInnerLink(static_cast<std::uint32_t>(++info.innerLinks));
    }
}

void CountRepeatedLink(LinkTargets& targets, bool nofollow) {
    CrawlContext& context = targets.context;
    if (nofollow) {
        targets.progress.CountRepeatedInnerNofollowLink(++context.repeatedInnerNofollowCount);
        return;
    }
    // In a listing crawl every page is in the tree before any link is read: the first links
    // to listed pages are how they are reached, not repeats.
    if (context.sourceKind != SourceKind::HTTP && context.knownLinkAllowance > 0) {
        --context.knownLinkAllowance;
        return;
    }
    targets.progress.CountRepeatedInnerLink(++context.repeatedInnerCount);
}

// Counts a filed page by what AddAddress found. False for an address still to resolve.
bool CountFiled(LinkTargets& targets, AddressResult result, std::uint32_t page, bool nofollow) {
    switch (result) {
        case AddressResult::NEW_PAGE:
            CountNewPage(targets, page, nofollow);
            return true;
        case AddressResult::KNOWN_PAGE:
            CountRepeatedLink(targets, nofollow);
            return true;
        case AddressResult::NOTHING_TO_ADD:
            return true;
        default:
            return false;
    }
}

// Asks the server which page the directory or extension-less address (from the host on)
// stands for, and files and counts that page.
bool ResolveWithServer(LinkTargets& targets, const std::u16string& address, std::uint32_t page,
                       bool nofollow) {
    CrawlContext& context = targets.context;
    std::u16string requested;
    if (!InternetCanonicalizeUrl(u"http://" + address, PROBE_ADDRESS_CAPACITY, requested)) {
        return false;
    }
    RequestCloser closer(context.urlRequest);
    if (!context.internetHandle.OpenUrl(requested, context.urlRequest)) return false;
    std::u16string location;
    if (!context.urlRequest.QueryHeader("Content-Location", PROBE_LOCATION_CAPACITY, location)) {
        return false;
    }
    std::u16string located;
    if (!ResolveLinkAddress(context.urlRequest.Url(), location, located)) return false;
    AddressResult result = AddressResult::NONE;
    std::uint32_t index = 0;
    std::u16string text;
    if (!targets.tree.AddAddress(located, AddressOrigin::FROM_SERVER, result, index, text)) {
        return false;
    }
    return CountFiled(targets, result, page, nofollow);
}

}  // namespace

bool ProbeInnerLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page,
                    bool nofollow) {
    AddressResult result = AddressResult::NONE;
    std::uint32_t index = 0;
    std::u16string text;
    if (!targets.tree.AddPlanned(link, AddressOrigin::FROM_LINK, result, index, text)) {
        return false;
    }
    if (CountFiled(targets, result, page, nofollow)) return true;
    return ResolveWithServer(targets, text, page, nofollow);
}

}  // namespace bw
