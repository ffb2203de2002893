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

// Files the page that the server says the directory or extension-less address (from the host
// on) stands for: the one its location names, or the address itself when it is a page by its
// content. Kind NONE when there is none.
FilingResult FileServerAnswer(LinkTargets& targets, const std::u16string& address) {
    if (targets.directoryProbe == nullptr) return {};
    std::u16string answeredUrl;
    std::u16string location;
    std::u16string located;
    if (targets.directoryProbe->Ask(address, answeredUrl, location)) {
        if (!ResolveLinkAddress(answeredUrl, location, located)) return {};
        return targets.tree.AddAddress(located, AddressOrigin::FROM_SERVER);
    }
    if (targets.directoryProbe->PageAt(address, answeredUrl) &&
        ResolveLinkAddress(answeredUrl, answeredUrl, located)) {
        return targets.tree.AddPlanned(targets.tree.PlanPageFiling(located),
                                       AddressOrigin::FROM_SERVER);
    }
    return {};
}

// Files and counts the page the server says the address stands for.
bool ResolveWithServer(LinkTargets& targets, const std::u16string& address, std::uint32_t page,
                       bool nofollow) {
    const FilingResult filing = FileServerAnswer(targets, address);
    return filing.filed() && CountFiled(targets, filing.kind, page, nofollow);
}

bool FileAndCount(LinkTargets& targets, const FilingPlan& link, AddressOrigin origin,
                  std::uint32_t page, bool nofollow) {
    if (link.reading == FilingPlan::Reading::REFUSED) {
        ++targets.scan.refusedInnerLinks;
        return false;
    }
    const FilingResult filing = targets.tree.AddPlanned(link, origin);
    if (!filing.filed()) return false;
    if (CountFiled(targets, filing.kind, page, nofollow)) return true;
    return ResolveWithServer(targets, filing.text, page, nofollow);
}

}  // namespace

bool ProbeInnerLink(LinkTargets targets, const FilingPlan& link, std::uint32_t page,
                    bool nofollow) {
    return FileAndCount(targets, link, AddressOrigin::FROM_LINK, page, nofollow);
}

bool FileServerTarget(LinkTargets targets, std::u16string_view address, std::uint32_t page) {
    return FileAndCount(targets, targets.tree.PlanFiling(address), AddressOrigin::FROM_SERVER, page,
                        false);
}

bool FileUncountedLink(LinkTargets targets, const FilingPlan& link) {
    const FilingResult filing = targets.tree.AddPlanned(link, AddressOrigin::FROM_LINK);
    if (!filing.filed()) return false;
    return filing.text.empty() || FileServerAnswer(targets, filing.text).filed();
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
