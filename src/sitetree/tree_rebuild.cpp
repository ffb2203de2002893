#include "sitetree/tree_rebuild.h"

namespace bw {

ItemRecord ReadItemRecord(const SiteTree& tree, std::uint32_t index) {
    const TreeItem& item = tree.item(index);
    return {.name = item.name,
            .kind = item.page.kind(),
            .state = item.page.state(),
            .image = item.image,
            .inMap = item.inMap,
            .visited = item.page.visited(),
            .facts = item.page,
            .blockingRule = tree.notes().Find(index, PageNotes::Kind::BLOCKING_RULE),
            .canonicalAddress = tree.notes().Find(index, PageNotes::Kind::CANONICAL_ADDRESS),
            .redirectTarget = tree.RedirectTarget(index)};
}

bool AddRecordedItem(SiteTree& tree, std::uint32_t parent, std::uint32_t after,
                     const ItemRecord& record, std::uint32_t& index) {
    if (!tree.AddItem({.name = record.name,
                       .parent = parent,
                       .after = after,
                       .kind = record.kind,
                       .state = record.state,
                       .image = record.image,
                       .inMap = record.inMap},
                      index))
        return false;
    // The item was just added, so these succeed.
    (void)tree.CopyPageFacts(index, record.facts);
    if (record.visited != 0) (void)tree.SetVisited(index, true);
    if (!record.blockingRule.empty())
        tree.SetNote(index, PageNotes::Kind::BLOCKING_RULE, record.blockingRule);
    if (!record.canonicalAddress.empty())
        tree.SetNote(index, PageNotes::Kind::CANONICAL_ADDRESS, record.canonicalAddress);
    if (!record.redirectTarget.empty())
        tree.SetNote(index, PageNotes::Kind::REDIRECT_TARGET, record.redirectTarget);
    return true;
}

bool DepthFirstBuilder::Add(std::uint32_t depth, const ItemRecord& record) {
    std::uint32_t index = 0;
    if (depth == 0) {
        if (!ancestors_.empty() || record.kind != ItemKind::SITE ||
            record.name.size() < SiteTree::MIN_SITE_NAME_LENGTH)
            return false;
        (void)tree_.Reset();
        if (!AddRecordedItem(tree_, 0, 0, record, index)) return false;
    } else {
        if (depth > ancestors_.size() || record.kind == ItemKind::SITE) return false;
        if (!AddRecordedItem(tree_, ancestors_[depth - 1], lastChild_[depth - 1], record, index))
            return false;
        ancestors_.resize(depth);
        lastChild_.resize(depth);
        lastChild_[depth - 1] = index;
    }
    ancestors_.push_back(index);
    lastChild_.push_back(0);
    return true;
}

bool CopyTree(const SiteTree& from, SiteTree& to) {
    return CopyTree(from, to, [](std::uint32_t) { return true; });
}

bool CopyTree(const SiteTree& from, SiteTree& to,
              const std::function<bool(std::uint32_t index)>& keep) {
    DepthFirstBuilder builder(to);
    if (!VisitDepthFirst(from, [&](std::uint32_t index, std::uint32_t depth) {
            return !keep(index) || builder.Add(depth, ReadItemRecord(from, index));
        }))
        return false;
    to.SetSiteChangeFrequency(from.siteChangeFrequency());
    to.SetSiteScheme(from.siteScheme());
    return true;
}

}  // namespace bw
