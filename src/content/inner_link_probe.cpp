#include "content/inner_link_probe.h"

#include <string>

#include "content/directory_probe.h"
#include "content/link_address.h"
#include "content/link_scan.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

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
    LinkScan& scan = targets.scan;
    if (nofollow) {
        targets.progress.CountRepeatedInnerNofollowLink(++scan.repeatedInnerNofollowCount);
        return;
    }
    if (targets.listedLinkAllowance != nullptr && *targets.listedLinkAllowance > 0) {
        --*targets.listedLinkAllowance;
        return;
    }
    targets.progress.CountRepeatedInnerLink(++scan.repeatedInnerCount);
}

// Counts a filed page by what filing it found. False for an address still to resolve.
bool CountFiled(LinkTargets& targets, AddressResult kind, std::uint32_t page, bool nofollow) {
    switch (kind) {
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
    if (targets.directoryProbe == nullptr) return false;
    std::u16string answeredUrl;
    std::u16string location;
    if (!targets.directoryProbe->Ask(address, answeredUrl, location)) return false;
    std::u16string located;
    if (!ResolveLinkAddress(answeredUrl, location, located)) return false;
    const FilingResult filing = targets.tree.AddAddress(located, AddressOrigin::FROM_SERVER);
    if (!filing.filed()) return false;
    return CountFiled(targets, filing.kind, page, nofollow);
}

}  // namespace

bool ProbeInnerLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page,
                    bool nofollow) {
    if (link.reading == FilingPlan::Reading::REFUSED) {
        ++targets.scan.refusedInnerLinks;
        return false;
    }
    const FilingResult filing = targets.tree.AddPlanned(link, AddressOrigin::FROM_LINK);
    if (!filing.filed()) return false;
    if (CountFiled(targets, filing.kind, page, nofollow)) return true;
    return ResolveWithServer(targets, filing.text, page, nofollow);
}

void CountUnfollowedLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page) {
    if (link.reading == FilingPlan::Reading::REFUSED) {
        ++targets.scan.refusedInnerLinks;
        return;
    }
    if (targets.tree.FindPlanned(link) != 0) {
        CountRepeatedLink(targets, true);
        return;
    }
    if (!targets.tree.Contains(page)) return;
    PageInfo& info = targets.tree.page(page);
    targets.progress.CountInnerNofollowLink(static_cast<std::uint32_t>(++info.innerNofollowLinks));
}

void CountLinkToPageItself(LinkTargets targets, bool nofollow) {
    CountRepeatedLink(targets, nofollow);
}

}  // namespace bw
