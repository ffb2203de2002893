#include "sitetree/site_tree.h"

namespace bw {

// The walk descends only into children whose index flags promise a page, so each call
// costs the depth of the tree times the height of its sibling index.
bool SiteTree::NextUnvisitedPage(std::uint32_t& page) {
    if (root_ == 0 || !item(root_).hasChildren) return false;
    std::uint32_t x = root_;
    while (item(x).hasChildren) {
        x = index_.FirstChildWith(x, index_flag::PENDING_VISIT);
        if (x == 0) return false;
    }
    page = x;
    return true;
}

// An item's visited flag means "its own pages are all handed out". Entering an item whose
// flag is 0 hands out its first eligible page or sets the flag; then the walk goes on into
// the first child, before the first page child, that still holds an eligible page.
bool SiteTree::NextMapPage(std::uint32_t& page) {
    if (root_ == 0 || !item(root_).hasChildren) return false;
    std::uint32_t x = root_;
    while (true) {
        if (item(x).page.visited() == 0) {
            const std::uint32_t eligible = index_.FirstChildWith(x, index_flag::MAP_ELIGIBLE);
            if (eligible != 0) {
                page = eligible;
                return true;
            }
            (void)SetVisited(x, true);
        }
        x = index_.FirstPendingMapBeforePages(x);
        if (x == 0) {
            FinishMapWalk();
            return false;
        }
    }
}

// Leaves the flags as a complete walk over a finished map leaves them: visited on the SITE
// item, on every branch it passes through and every childless branch met before the first
// page of a sibling list.
void SiteTree::FinishMapWalk() {
    (void)SetVisited(root_, true);
    std::uint32_t x = item(root_).firstChild;
    while (true) {
        std::uint32_t leaving = 0;
        const TreeItem& current = item(x);
        if (current.hasChildren) {
            (void)SetVisited(x, true);
            x = current.firstChild;
            continue;
        }
        if (current.page.kind() == ItemKind::PAGE) {
            leaving = current.parent;
        } else {
            (void)SetVisited(x, true);
            leaving = x;
        }
        while (leaving != root_ && !item(leaving).hasNextSibling) leaving = item(leaving).parent;
        if (leaving == root_) return;
        x = item(leaving).nextSibling;
    }
}

}  // namespace bw
