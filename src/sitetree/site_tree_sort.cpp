#include <algorithm>
#include <vector>

#include "sitetree/compare_names.h"
#include "sitetree/site_tree.h"

namespace bw {

// Every sibling list is sorted on its own, so the order in which parents are taken does not
// matter; children are collected by their links and ordered by kind, name and, for names
// that compare equal, index (the later item after its equal).
bool SiteTree::Sort() {
    for (std::uint32_t x = 1; x <= count_; ++x) Item(x).mark = 0;
    std::vector<std::uint32_t> children;
    for (std::uint32_t p = 1; p <= count_; ++p) {
        TreeItem& owner = Item(p);
        if (!owner.hasChildren) continue;
        children.clear();
        for (std::uint32_t c = owner.firstChild;; c = item(c).nextSibling) {
            children.push_back(c);
            if (!item(c).hasNextSibling) break;
        }
        std::sort(children.begin(), children.end(), [this](std::uint32_t a, std::uint32_t b) {
            const TreeItem& ia = item(a);
            const TreeItem& ib = item(b);
            const bool pageA = ia.page.kind() == ItemKind::PAGE;
            const bool pageB = ib.page.kind() == ItemKind::PAGE;
            if (pageA != pageB) return pageB;
            const int r = CompareNames(ia.name, ib.name);
            return r != 0 ? r < 0 : a < b;
        });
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
    return true;
}

}  // namespace bw
