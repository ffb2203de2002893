#include "project/choice_merge.h"

#include <string>
#include <vector>

#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"
#include "sitetree/tree_rebuild.h"

namespace bw {
namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool SameSite(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

class ChoiceMerge {
  public:
    ChoiceMerge(const SiteTree& earlier, SiteTree& crawled)
        : earlier_(earlier),
          crawled_(crawled),
          counterpart_(earlier.count() + 1, 0),
          found_(crawled.count() + 1, false) {}

    MergeCounts Run() {
        if (earlier_.root() != 0 && SameSite(earlier_.siteName(), crawled_.siteName())) {
            MatchAll();
            MarkNew();
            AddGone();
            crawled_.SetSiteChangeFrequency(earlier_.siteChangeFrequency());
        } else {
            MarkNew();
        }
        return counts_;
    }

  private:
    // Parents have lower indexes than their children, so each item's parent is matched first.
    void MatchAll() {
        counterpart_[earlier_.root()] = crawled_.root();
        found_[crawled_.root()] = true;
        for (std::uint32_t x = 1; x <= earlier_.count(); ++x) {
            const TreeItem& item = earlier_.item(x);
            if (x == earlier_.root() || counterpart_[item.parent] == 0) continue;
            const std::uint32_t match =
                crawled_.ChildNamed(counterpart_[item.parent], item.page.kind(), item.name);
            if (match == 0) continue;
            counterpart_[x] = match;
            found_[match] = true;
            CarryChoices(x, match);
            if (item.page.kind() == ItemKind::PAGE) ++counts_.keptPages;
        }
    }

    void CarryChoices(std::uint32_t from, std::uint32_t to) {
        const PageInfo& was = earlier_.page(from);
        PageInfo& now = crawled_.page(to);
        if (was.userChoices & CHOSE_IN_MAP) (void)crawled_.SetInMap(to, earlier_.item(from).inMap);
        if (was.userChoices & CHOSE_CHANGE_FREQUENCY) now.changeFrequency = was.changeFrequency;
        if (was.userChoices & CHOSE_PRIORITY) now.priority = was.priority;
        now.userChoices = was.userChoices;
        now.isNew = 0;
    }

    void MarkNew() {
        for (std::uint32_t x = 1; x < found_.size(); ++x) {
            if (found_[x] || crawled_.page(x).kind() != ItemKind::PAGE) continue;
            crawled_.page(x).isNew = 1;
            ++counts_.newPages;
        }
    }

    void AddGone() {
        for (std::uint32_t x = 1; x <= earlier_.count(); ++x) {
            if (counterpart_[x] != 0 || earlier_.page(x).kind() != ItemKind::PAGE) continue;
            if (AddAsGone(x)) ++counts_.gonePages;
        }
        if (counts_.gonePages > 0) crawled_.Sort();
    }

    // Adds item x of the earlier tree, first the directories above it that the crawled tree
    // lacks. Each goes first among its siblings; Sort puts it in its place.
    bool AddAsGone(std::uint32_t x) {
        std::vector<std::uint32_t> missing{x};
        while (counterpart_[earlier_.item(missing.back()).parent] == 0)
            missing.push_back(earlier_.item(missing.back()).parent);
        for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
            ItemRecord record = ReadItemRecord(earlier_, *at);
            const bool page = record.kind == ItemKind::PAGE;
            if (page) {
                record.state = PageState::GONE;
                record.image = ItemImage::IMAGE_PAGE_UNREACHED;
                record.visited = 1;
                record.redirectTarget = {};  // a gone page redirects nowhere
            }
            // Out of the map: a choice to keep it out stays the user's, one to put it in goes.
            if (record.inMap != 0) record.facts.userChoices &= ~CHOSE_IN_MAP;
            record.inMap = 0;
            record.facts.isNew = 0;
            std::uint32_t added = 0;
            if (!AddRecordedItem(crawled_, counterpart_[earlier_.item(*at).parent], 0, record,
                                 added))
                return false;
            counterpart_[*at] = added;
        }
        return true;
    }

    const SiteTree& earlier_;
    SiteTree& crawled_;
    std::vector<std::uint32_t> counterpart_;  // by earlier index: the crawled item, 0 = none
    std::vector<bool> found_;                 // by crawled index: it has an earlier counterpart
    MergeCounts counts_;
};

std::u16string Decimal(std::uint32_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

MergeCounts MergeChoices(const SiteTree& earlier, SiteTree& crawled) {
    if (crawled.root() == 0) return {};
    return ChoiceMerge(earlier, crawled).Run();
}

std::uint32_t CopyWithoutGonePages(const SiteTree& from, SiteTree& to) {
    // Children come after their parents, so a backward pass sees every child before its
    // parent: a directory stays when it holds an item that stays, or held nothing at all.
    std::vector<bool> keep(from.count() + 1, false);
    std::vector<bool> heldSomething(from.count() + 1, false);
    std::uint32_t gone = 0;
    for (std::uint32_t x = from.count(); x != 0; --x) {
        const TreeItem& item = from.item(x);
        if (item.page.kind() == ItemKind::PAGE) {
            keep[x] = item.page.state() != PageState::GONE;
            gone += keep[x] ? 0 : 1;
        } else {
            keep[x] = keep[x] || !heldSomething[x] || x == from.root();
        }
        if (item.parent != 0) {
            heldSomething[item.parent] = true;
            if (keep[x]) keep[item.parent] = true;
        }
    }
    // The site's name had the length it needs, so the copy is not refused.
    (void)CopyTree(from, to, [&keep](std::uint32_t x) { return keep[x]; });
    return gone;
}

void LogMergeCounts(ProcessingLog& log, const MergeCounts& counts) {
    (void)log.AppendLine(u"Pages against the project: " + Decimal(counts.newPages) + u" new, " +
                         Decimal(counts.keptPages) + u" kept, " + Decimal(counts.gonePages) +
                         u" gone");
}

}  // namespace bw
