#include <algorithm>
#include <vector>

#include "sitetree/compare_names.h"
#include "sitetree/site_tree.h"

namespace bw {

// Every sibling list is sorted on its own, so the order in which parents are taken does not
// matter; children are collected by their links and ordered by kind, name and, for names
// that compare equal, index (the later item after its equal).
void SiteTree::Sort() {
    for (std::uint32_t x = 1; x <= count_; ++x) Item(x).mark = 0;
    struct Key {
        bool isPage;
        std::u16string_view name;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    std::vector<std::uint32_t> children;
    for (std::uint32_t p = 1; p <= count_; ++p) {
        TreeItem& owner = Item(p);
        if (!owner.hasChildren) continue;
        keys.clear();
        for (std::uint32_t c = owner.firstChild;; c = item(c).nextSibling) {
            keys.push_back({IsPage(c), item(c).name, c});
            if (!item(c).hasNextSibling) break;
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.isPage != b.isPage) return b.isPage;
            const int r = CompareNames(a.name, b.name);
            return r != 0 ? r < 0 : a.index < b.index;
        });
        children.clear();
        for (const Key& key : keys) children.push_back(key.index);
        owner.firstChild = children.front();
        std::uint32_t previous = 0;
        for (const std::uint32_t c : children) {
            TreeItem& child = Item(c);
            child.prevSibling = previous;
            child.mark = 1;
            if (previous != 0) {
                Item(previous).nextSibling = c;
                Item(previous).hasNextSibling = 1;
            }
            previous = c;
        }
        Item(previous).nextSibling = 0;
        Item(previous).hasNextSibling = 0;
        index_.SetUnsorted(p, false);
        index_.Rebuild(p, children);
    }
    RecomputeAll();
}

}  // namespace bw
