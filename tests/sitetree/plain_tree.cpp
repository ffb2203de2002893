#include "plain_tree.h"

namespace bw::test {

PlainTree Snapshot(const SiteTree& tree) {
    PlainTree plain;
    plain.items.resize(tree.count() + 1);
    plain.siteName = std::u16string(tree.siteName());
    plain.root = tree.root();
    plain.pageCount = tree.pageCount();
    for (std::uint32_t i = 1; i <= tree.count(); ++i) {
        const TreeItem& item = tree.item(i);
        PlainItem& p = plain.items[i];
        p.name = std::u16string(item.name);
        p.kind = item.page.kind();
        p.state = item.page.state();
        p.parent = item.parent;
        p.firstChild = item.hasChildren ? item.firstChild : 0;
        p.hasChildren = item.hasChildren;
        p.prevSibling = item.prevSibling;
        p.nextSibling = item.hasNextSibling ? item.nextSibling : 0;
        p.hasNextSibling = item.hasNextSibling;
        p.visited = item.page.visited();
        p.inMap = item.inMap;
        p.mark = item.mark;
        p.image = item.image;
    }
    return plain;
}

std::vector<std::uint32_t> ChildrenOf(const PlainTree& tree, std::uint32_t parent) {
    std::vector<std::uint32_t> children;
    if (!tree[parent].hasChildren) return children;
    for (std::uint32_t c = tree[parent].firstChild;; c = tree[c].nextSibling) {
        children.push_back(c);
        if (!tree[c].hasNextSibling) break;
    }
    return children;
}

}  // namespace bw::test
