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
            .facts = item.page};
}

bool DepthFirstBuilder::Add(std::uint32_t depth, const ItemRecord& record) {
    std::uint32_t index = 0;
    if (depth == 0) {
        if (!ancestors_.empty() || record.kind != ItemKind::SITE ||
            record.name.size() < SiteTree::MIN_SITE_NAME_LENGTH)
            return false;
        (void)tree_.Reset();
        if (!tree_.AddItem({.name = record.name,
                            .kind = ItemKind::SITE,
                            .state = record.state,
                            .image = record.image,
                            .inMap = record.inMap},
                           index))
            return false;
    } else {
        if (depth > ancestors_.size() || record.kind == ItemKind::SITE) return false;
        const std::uint32_t parent = ancestors_[depth - 1];
        if (!tree_.AddItem({.name = record.name,
                            .parent = parent,
                            .after = lastChild_[depth - 1],
                            .kind = record.kind,
                            .state = record.state,
                            .image = record.image,
                            .inMap = record.inMap},
                           index))
            return false;
        ancestors_.resize(depth);
        lastChild_.resize(depth);
        lastChild_[depth - 1] = index;
    }
    ancestors_.push_back(index);
    lastChild_.push_back(0);
    // The item was just added, so both succeed.
    (void)tree_.CopyPageFacts(index, record.facts);
    if (record.visited != 0) (void)tree_.SetVisited(index, true);
    return true;
}

bool CopyTree(const SiteTree& from, SiteTree& to) {
    DepthFirstBuilder builder(to);
    if (!VisitDepthFirst(from, [&](std::uint32_t index, std::uint32_t depth) {
            return builder.Add(depth, ReadItemRecord(from, index));
        }))
        return false;
    to.SetSiteChangeFrequency(from.siteChangeFrequency());
    return true;
}

}  // namespace bw
