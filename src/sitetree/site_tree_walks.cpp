#include <vector>

#include "sitetree/site_tree.h"

namespace bw {

// A walk is likely to hand out `index` next (0: none known): its record is asked for now,
// while the caller handles the current page.
void SiteTree::FetchAhead(std::uint32_t index) const {
    if (index == 0) return;
    const char* record = reinterpret_cast<const char*>(&item(index));
    __builtin_prefetch(record);
    __builtin_prefetch(record + sizeof(TreeItem) - 1);
}

// The walk descends only into children whose index flags promise a page, so each call
// costs the depth of the tree times the height of its sibling index.
bool SiteTree::NextUnvisitedPage(std::uint32_t& page) {
    if (root_ == 0 || !item(root_).hasChildren) return false;
    std::uint32_t x = root_;
    std::uint32_t following = 0;
    while (item(x).hasChildren) {
        x = index_.FirstChildWith(x, index_flag::PENDING_VISIT, following);
        if (x == 0) return false;
    }
    FetchAhead(following);
    page = x;
    return true;
}

// Past `after`: its next siblings, then those of each item above it, and down into the first
// that promises a page, as NextUnvisitedPage descends.
bool SiteTree::NextUnvisitedPageAfter(std::uint32_t after, std::uint32_t& page) const {
    if (!Contains(after) || !IsPage(after)) return false;
    for (std::uint32_t x = after; x != root_ && x != 0; x = item(x).parent) {
        std::uint32_t next = index_.NextSiblingWith(x, index_flag::PENDING_VISIT);
        if (next == 0) continue;
        std::uint32_t following = 0;
        while (item(next).hasChildren) {
            next = index_.FirstChildWith(next, index_flag::PENDING_VISIT, following);
        }
        page = next;
        return true;
    }
    return false;
}

// An item's visited flag means "its own pages are all handed out". Entering an item whose
// flag is 0 hands out its first eligible page or sets the flag; then the walk goes on into
// the first child, before the first page child, that still holds an eligible page.
bool SiteTree::NextMapPage(std::uint32_t& page) {
    if (root_ == 0 || !item(root_).hasChildren) return false;
    std::uint32_t x = root_;
    while (true) {
        if (item(x).page.visited() == 0) {
            std::uint32_t following = 0;
            const std::uint32_t eligible =
                index_.FirstChildWith(x, index_flag::MAP_ELIGIBLE, following);
            if (eligible != 0) {
                FetchAhead(following);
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
// item and on every branch the walk passes, that is every branch whose parent it entered
// and that stands before the first page of its sibling list. One pass in index order
// (parents come before their children). The index needs no update: the walk found no
// pending branch on its way, and a visited flag only clears PENDING_MAP.
void SiteTree::FinishMapWalk() {
    std::vector<bool> passed(count_ + 1, false);
    std::vector<bool> beforePages(count_ + 1, true);
    for (std::uint32_t p = 1; p <= count_; ++p) {
        if (!item(p).hasChildren || !index_.unsorted(p)) continue;
        bool pageSeen = false;
        for (std::uint32_t c = item(p).firstChild;; c = item(c).nextSibling) {
            pageSeen = pageSeen || IsPage(c);
            beforePages[c] = !pageSeen;
            if (!item(c).hasNextSibling) break;
        }
    }
    passed[root_] = true;
    Item(root_).page.visited_ = 1;
    for (std::uint32_t x = 1; x <= count_; ++x) {
        TreeItem& branch = Item(x);
        if (x == root_ || IsPage(x) || !passed[branch.parent] || !beforePages[x]) continue;
        branch.page.visited_ = 1;
        passed[x] = true;
    }
}

}  // namespace bw
