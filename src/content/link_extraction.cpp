#include "content/link_extraction.h"

#include <algorithm>
#include <span>
#include <string>

#include "content/directory_probe.h"
#include "content/inner_link_probe.h"
#include "content/link_batch.h"
#include "content/link_scan.h"
#include "content/link_tag_reader.h"
#include "content/page_directives.h"
#include "content/page_link_resolver.h"
#include "content/reply_directives.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

class LinkScanner {
  public:
    LinkScanner(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                LinkMode mode)
        : targets(targets), page(page), mode(mode), links(pageAddress, targets.tree.siteName()) {}

    // Reports the scan's position about 100 times, at fixed positions whatever the markup:
    // 1, then every step characters on. What the scan finds is handed on in batches, in the
    // order it was found.
    void Scan(std::u16string_view text, const ReplyDirectives* reply) {
        if (reply != nullptr) {
            directives.noindex = reply->noindex;
            directives.nofollow = reply->nofollow;
            for (const std::u16string& href : reply->canonicalHrefs) NoteCanonical(href);
        }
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
                    links.SetBase(tag.href);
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
        if (directives.canonical.empty() && links.ResolveOnSite(href, address)) {
            directives.canonical = address;
        }
    }

    void HandleLink(std::u16string_view href, bool nofollow) {
        switch (links.Resolve(href, address)) {
            case PageLinkResolver::Target::PAGE_ITSELF:
                if (mode == LinkMode::COUNT_LINKS) found.AddLinkToPageItself(nofollow);
                return;
            case PageLinkResolver::Target::INNER:
                found.AddInnerLink(address, nofollow);
                if (found.Full()) HandOn();
                return;
            case PageLinkResolver::Target::OUTER:
                if (mode == LinkMode::COUNT_LINKS) found.AddOuterLink(nofollow);
                return;
            case PageLinkResolver::Target::NONE:
                return;
        }
    }

    // The server is asked about every directory link of the batch at once, before the first
    // of them is filed and waits for its answer.
    void AskAhead(std::span<const FilingPlan> plans) {
        if (directives.nofollow || targets.directoryProbe == nullptr) {
            return;
        }
        for (const FilingPlan& plan : plans) {
            const std::u16string text = SiteTree::TextToResolve(plan);
            if (!text.empty()) (void)targets.directoryProbe->Expect(text);
        }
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
        AskAhead(plans);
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
        (void)FileUncountedLink(targets, link);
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
    const LinkMode mode;

    LinkTagReader reader;
    PageLinkResolver links;
    std::u16string address;  // of the link in hand; kept to reuse its storage
    LinkBatch& found = targets.scan.batch;
    PageDirectives& directives = targets.scan.directives;
};

}  // namespace

void ExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                  std::u16string_view text, LinkMode mode, const ReplyDirectives* reply) {
    targets.progress.SetPageRange(static_cast<std::uint32_t>(text.size()));
    targets.scan.repeatedInnerCount = 0;
    targets.scan.repeatedInnerNofollowCount = 0;
    targets.scan.directives.Clear();
    LinkScanner(targets, page, pageAddress, mode).Scan(text, reply);
    targets.progress.UpdateTimes();
    targets.progress.ClearInnerPageCells();
}

}  // namespace bw
