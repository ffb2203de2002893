#include "content/link_extraction.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "content/ascii_text.h"
#include "content/inner_link_probe.h"
#include "content/link_address.h"
#include "content/link_batch.h"
#include "content/link_scan.h"
#include "content/link_tag_reader.h"
#include "content/page_directives.h"
#include "content/url_reference.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

class LinkScanner {
  public:
    LinkScanner(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                LinkMode mode)
        : targets(targets),
          page(page),
          pageAddress(pageAddress),
          mode(mode),
          baseParts(SplitUrl(pageAddress)) {}

    // Reports the scan's position about 100 times, at fixed positions whatever the markup:
    // 1, then every step characters on. What the scan finds is handed on in batches, in the
    // order it was found.
    void Scan(std::u16string_view text) {
        const auto length = static_cast<std::uint32_t>(text.size());
        const std::uint32_t step = length <= 100 ? 1 : length / 100;
        std::uint32_t threshold = 0;
        std::uint32_t position = 0;
        for (;;) {
            ScanUpTo(text, position, std::min<std::uint64_t>(length, threshold + 1ull));
            if (position >= length) break;
            found.AddPosition(position);
            threshold += step;
        }
        HandOn();
    }

  private:
    // Reads text from position up to end, where position is left.
    void ScanUpTo(std::u16string_view text, std::uint32_t& position, std::uint32_t end) {
        while (reader.ReadUpTo(text, position, end)) {
            const LinkTag& tag = reader.tag();
            switch (tag.kind) {
                case LinkTag::Kind::LINK:
                    HandleLink(tag.href, tag.nofollow);
                    break;
                case LinkTag::Kind::BASE:
                    SetBase(tag.href);
                    break;
                case LinkTag::Kind::CANONICAL:
                    NoteCanonical(tag.href);
                    break;
                case LinkTag::Kind::ROBOTS_META:
                    // Links found before the directive were handed on already.
                    if (!directives.nofollow) HandOn();
                    ReadRobotsDirectives(tag.href, directives);
                    break;
            }
        }
    }

    // The first canonical link element that names an address of the site counts.
    void NoteCanonical(std::u16string_view href) {
        if (!directives.canonical.empty()) return;
        std::u16string_view host;
        if (ResolveLinkAddressAndHost(baseParts, href, address, host) && IsSiteHost(host)) {
            directives.canonical = address;
        }
    }

    // A base element's href counts resolved against the page; one that cannot be resolved
    // leaves the page's own address as the base.
    void SetBase(std::u16string_view href) {
        std::u16string resolved;
        if (ResolveReference(pageAddress, TrimAsciiWhitespace(href), resolved)) {
            base = std::move(resolved);
            baseParts = SplitUrl(*base);
        } else {
            base.reset();
            baseParts = SplitUrl(pageAddress);
        }
    }

    void HandleLink(std::u16string_view href, bool nofollow) {
        if (IsPageItself(href)) {
            if (mode == LinkMode::COUNT_LINKS) found.AddLinkToPageItself(nofollow);
            return;
        }
        std::u16string_view host;
        // Another scheme, nothing to resolve against, or no host.
        if (!ResolveLinkAddressAndHost(baseParts, href, address, host)) return;
        if (IsSiteHost(host)) {
            found.AddInnerLink(address, nofollow);
            if (found.Full()) HandOn();
        } else if (mode == LinkMode::COUNT_LINKS) {
            found.AddOuterLink(nofollow);
        }
    }

    // An empty href or a bare fragment names the page being read, whatever the base.
    static bool IsPageItself(std::u16string_view href) {
        const std::u16string_view reference = TrimAsciiWhitespace(href);
        return reference.empty() || reference[0] == u'#';
    }

    // Reports, files and counts what the scan found so far, in order, once the tree has been
    // asked for the memory that filing its links reads.
    void HandOn() {
        const std::span<const std::u16string_view> addresses = found.InnerAddresses();
        const std::span<FilingPlan> plans = found.Plans();
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            plans[i] = targets.tree.PlanFiling(addresses[i]);
        }
        targets.tree.PrefetchFilings(plans);
        for (const LinkBatch::Outcome& outcome : found.Outcomes()) {
            switch (outcome.kind) {
                case LinkBatch::Kind::POSITION:
                    targets.progress.SetPagePosition(outcome.value);
                    break;
                case LinkBatch::Kind::INNER_LINK:
                    FileInnerLink(plans[outcome.value], outcome.nofollow);
                    break;
                case LinkBatch::Kind::OUTER_LINK:
                    CountOuterLink(outcome.nofollow);
                    break;
                case LinkBatch::Kind::PAGE_ITSELF:
                    CountLinkToPageItself(targets, outcome.nofollow);
                    break;
            }
        }
        found.Clear();
    }

    // Host names compare without regard to ASCII letter case.
    bool IsSiteHost(std::u16string_view host) const {
        const std::u16string_view site = targets.tree.siteName();
        if (host.size() != site.size()) return false;
        // Most links name the site as it was typed; equal units are equal bytes.
        if (std::memcmp(host.data(), site.data(), host.size() * sizeof(char16_t)) == 0) {
            return true;
        }
        for (std::size_t i = 0; i < host.size(); ++i) {
            if (LowerAscii(host[i]) != LowerAscii(site[i])) return false;
        }
        return true;
    }

    void FileInnerLink(const FilingPlan& link, bool nofollow) {
        if (directives.nofollow) {
            if (mode == LinkMode::COUNT_LINKS) CountUnfollowedLink(targets, link, page);
            return;
        }
        if (mode == LinkMode::COUNT_LINKS) {
            (void)ProbeInnerLink(targets, link, page, nofollow);
            return;
        }
        // Nothing is counted here: a refused link is simply not filed.
        (void)targets.tree.AddPlanned(link, AddressOrigin::FROM_LINK);
    }

    void CountOuterLink(bool nofollow) {
        if (!targets.tree.Contains(page)) return;
        PageInfo& info = targets.tree.page(page);
        if (nofollow) {
            targets.progress.CountOuterNofollowLink(
                static_cast<std::uint32_t>(++info.outerNofollowLinks));
        } else {
            targets.progress.CountOuterLink(static_cast<std::uint32_t>(++info.outerLinks));
        }
    }

    LinkTargets targets;
    const std::uint32_t page;
    const std::u16string_view pageAddress;
    const LinkMode mode;

    LinkTagReader reader;
    std::optional<std::u16string> base;
    UrlParts baseParts;      // of base, or of pageAddress when there is none
    std::u16string address;  // of the link in hand; kept to reuse its storage
    LinkBatch& found = targets.scan.batch;
    PageDirectives& directives = targets.scan.directives;
};

}  // namespace

void ExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                  std::u16string_view text, LinkMode mode) {
    targets.progress.SetPageRange(static_cast<std::uint32_t>(text.size()));
    targets.scan.repeatedInnerCount = 0;
    targets.scan.repeatedInnerNofollowCount = 0;
    targets.scan.directives.Clear();
    LinkScanner(targets, page, pageAddress, mode).Scan(text);
    targets.progress.UpdateTimes();
    targets.progress.ClearInnerPageCells();
}

}  // namespace bw
