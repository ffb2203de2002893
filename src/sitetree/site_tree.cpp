/*
 * Keeps a site as a tree of items numbered from 1 in the order they are added, with 0 meaning
 * none. A new item passes the checks in AddItem, then AddChild stores it, enters it in the name
 * lookup, links it among its siblings both in the items and in the sibling index, and refreshes
 * the flags above it. Those flags derive from an item's kind, visited, inMap and children, so an
 * edit to one of these is followed by Refresh or RecomputeAll. A mirror, when set, is told of
 * changes after the fields it concerns are stored.
 */
#include "sitetree/site_tree.h"

#include "sitetree/compare_names.h"

namespace bw {
namespace {

// SITE ranks with the branches, which has no effect on sorting because the site item has no
// siblings.
int KindRank(ItemKind kind) { return kind == ItemKind::PAGE ? 1 : 0; }

// The sibling order: branches before pages, each group by name.
bool SortsBefore(const TreeItem& a, const TreeItem& b) {
    const int ra = KindRank(a.page.kind());
    const int rb = KindRank(b.page.kind());
    if (ra != rb) return ra < rb;
    return CompareNames(a.name, b.name) < 0;
}

}  // namespace

// Answers false for an empty tree, and then the mirror is not told. siteChangeFrequency_ is not
// put back here; CreateSite sets it.
bool SiteTree::Reset() {
    if (count_ == 0) return false;
    items_.Clear();
    index_.Clear();
    lookup_.Clear();
    names_.Clear();
    notes_.Clear();
    siteName_ = std::u16string();
    siteScheme_ = SiteScheme::HTTP;
    count_ = 0;
    root_ = 0;
    pageCount_ = 0;
    processedCount_ = 0;
    if (mirror_ != nullptr) mirror_->Cleared();
    return true;
}

bool SiteTree::CreateSite(std::u16string_view name, bool mirrored, SiteScheme scheme) {
    // Checked before Reset, so a name that is too short leaves the present tree as it was.
    if (name.size() < MIN_SITE_NAME_LENGTH) return false;
    // The name may be the tree's own, which Reset lets go.
    const std::u16string host(name);
    (void)Reset();
    // Has to follow Reset, which puts the scheme back to HTTP when it clears a tree.
    siteScheme_ = scheme;
    siteChangeFrequency_ = ChangeFrequency::WEEKLY;
    std::uint32_t site = 0;
    return AddItem({.name = host,
                    .kind = ItemKind::SITE,
                    .image = ItemImage::IMAGE_SITE,
                    .inMap = 1,
                    .mirrored = mirrored},
                   site);
}

// Parent 0 is accepted just once, for the SITE item. Other kinds need an existing parent that is
// not a page, and a nonzero `after` must already be a child of that same parent, or the sibling
// links of two lists would be joined.
bool SiteTree::AddItem(const NewItem& added, std::uint32_t& index) {
    if (added.name.empty()) return false;
    const std::uint32_t parent = added.parent;
    if (parent == 0) {
        if (root_ != 0 || added.kind != ItemKind::SITE) return false;
    } else {
        if (!Contains(parent) || added.kind == ItemKind::SITE ||
            item(parent).page.kind() == ItemKind::PAGE)
            return false;
        if (added.after != 0 && (!Contains(added.after) || item(added.after).parent != parent))
            return false;
    }
    // The hash chains down the path: it is made from the parent's hash, the kind and the name,
    // with 0 standing in above the site. Equal names under different parents thus start from
    // different input.
    const std::uint32_t parentHash = parent == 0 ? 0 : lookup_.HashOf(parent);
    const std::uint32_t hash =
        NameLookup::Hash(parentHash, added.kind == ItemKind::PAGE, added.name);
    return AddChild(added, hash, false, index);
}

bool SiteTree::IsChildNamed(std::uint32_t x, std::uint32_t parent, bool isPage,
                            std::u16string_view name) const {
    // A matching hash is no proof, so parent, kind and name are all confirmed. The two cheap tests
    // come first and spare most of the name comparisons.
    return index_.parent(x) == parent && IsPage(x) == isPage &&
           CompareNames(index_.name(x), name) == 0;
}

std::uint32_t SiteTree::LookUpChild(std::uint32_t parent, bool isPage, std::u16string_view name,
                                    std::uint32_t hash) const {
    return lookup_.Find(hash,
                        [&](std::uint32_t x) { return IsChildNamed(x, parent, isPage, name); });
}

// Not const, unlike LookUpChild, because it remembers the branch it finds. Pages skip the
// remembered slot, which holds branches only.
std::uint32_t SiteTree::FindChild(std::uint32_t parent, bool isPage, std::u16string_view name,
                                  std::uint32_t hash) {
    if (isPage) return LookUpChild(parent, true, name, hash);
    // The branch met last under this parent, when its hash is this one, is checked before
    // the table, whose line is fetched meanwhile in case it is another branch.
    const std::uint32_t last = index_.lastBranch(parent);
    if (last != 0 && index_.lastBranchHash(parent) == hash) {
        lookup_.Prefetch(hash);
        if (IsChildNamed(last, parent, false, name)) return last;
    }
    const std::uint32_t found = LookUpChild(parent, false, name, hash);
    if (found != 0) index_.SetLastBranch(parent, found, hash);
    return found;
}

std::uint32_t SiteTree::ChildNamed(std::uint32_t parent, ItemKind kind,
                                   std::u16string_view name) const {
    if (!Contains(parent)) return 0;
    const bool isPage = kind == ItemKind::PAGE;
    const std::uint32_t hash = NameLookup::Hash(lookup_.HashOf(parent), isPage, name);
    // Two passes: a child spelled exactly like `name` wins, and only without one does a child that
    // CompareNames merely treats as equal count. This matters when a parent holds several such
    // children.
    const std::uint32_t exact = lookup_.Find(hash, [&](std::uint32_t x) {
        return IsChildNamed(x, parent, isPage, name) && index_.name(x) == name;
    });
    return exact != 0 ? exact : LookUpChild(parent, isPage, name, hash);
}

// `placed` skips both the duplicate check and the order check, so a caller passing true vouches
// that the name is new among its kind and that `after` is its sorted place. `index` receives the
// new item's number.
bool SiteTree::AddChild(const NewItem& child, std::uint32_t hash, bool placed,
                        std::uint32_t& index) {
    const std::u16string_view name = child.name;
    const std::uint32_t parent = child.parent;
    const std::uint32_t after = child.after;
    const ItemKind kind = child.kind;
    // Linking reads the item before the new one and its index entry: fetch them while the
    // new item is filled in.
    if (after != 0) {
        __builtin_prefetch(&item(after));
        index_.Prefetch(after);
    }
    // Must run before lookup_.Insert, or the new item could be found as its own duplicate. Once
    // the parent is flagged the search is pointless, since nothing more would change.
    if (parent != 0 && !placed && !index_.duplicates(parent) &&
        FindChild(parent, kind == ItemKind::PAGE, name, hash) != 0)
        index_.SetDuplicates(parent);
    items_.Reserve(count_);
    index_.Append(count_);
    // Reserve and Append take the old count, the new item its successor: with 4 items stored, the
    // fifth gets index 5.
    index = ++count_;
    TreeItem& added = Item(index);
    // A short name lives with the index entry; a longer one in the pool.
    added.name = index_.KeepShortName(index, name);
    // AddItem refuses empty names, so an empty answer there means the name was too long for the
    // entry: 15 units stay in it, 16 go to the pool.
    if (added.name.empty()) {
        added.name = names_.Store(name);
        index_.SetName(index, added.name);
    }
    added.index = index;
    added.parent = parent;
    added.image = child.image;
    added.selectedImage = child.image;
    added.inMap = child.inMap != 0 ? 1 : 0;
    added.page.kind_ = kind;
    added.page.state_ = child.state;
    // The index wants own flags and name set before InsertAfter, because it copies the flags into
    // its blocks and builds keys from the name.
    index_.StoreOwn(index, OwnFlags(index));
    lookup_.Insert(hash, index);
    if (parent == 0) {
        root_ = index;
        siteName_ = std::u16string(name);
    } else {
        LinkAfter(index, parent, after);
        // Reads the sibling links, so LinkAfter has to come first. The flag is only ever raised
        // here; a later child in a good place does not lower it.
        if (!placed && !InSortedOrder(index)) index_.SetUnsorted(parent, true);
        index_.InsertAfter(parent, after, index);
        if (kind == ItemKind::BRANCH) index_.SetLastBranch(parent, index, hash);
        // Needs both links made: OwnFlags takes hasChildren from the item and the children's
        // summary from the index.
        Refresh(parent);
    }
    if (kind == ItemKind::PAGE) ++pageCount_;
    // The item is fully linked and counted by now, so false from the mirror leaves it in the tree
    // with `index` set.
    if (child.mirrored && mirror_ != nullptr && !mirror_->NodeInserted(*this, index)) return false;
    return true;
}

// Expects a fresh item whose next link is unset. Inserting 9 after 5 in the list 5, 8 gives 8 the
// previous sibling 9, 9 the next sibling 8, and 5 the next sibling 9. With `after` 0 the item
// becomes firstChild and the former first child moves behind it.
void SiteTree::LinkAfter(std::uint32_t index, std::uint32_t parent, std::uint32_t after) {
    TreeItem& added = Item(index);
    added.prevSibling = after;
    if (after != 0) {
        TreeItem& previous = Item(after);
        if (previous.hasNextSibling) {
            Item(previous.nextSibling).prevSibling = index;
            added.nextSibling = previous.nextSibling;
            added.hasNextSibling = 1;
        }
        previous.hasNextSibling = 1;
        previous.nextSibling = index;
        return;
    }
    TreeItem& owner = Item(parent);
    if (owner.hasChildren) {
        Item(owner.firstChild).prevSibling = index;
        added.nextSibling = owner.firstChild;
        added.hasNextSibling = 1;
    }
    owner.hasChildren = 1;
    owner.firstChild = index;
}

// Checking the two neighbours is enough while the rest of the list is sorted. SortsBefore is
// strict, so equal names side by side count as in order.
bool SiteTree::InSortedOrder(std::uint32_t index) const {
    const TreeItem& x = item(index);
    if (x.prevSibling != 0 && SortsBefore(x, item(x.prevSibling))) return false;
    return !(x.hasNextSibling && SortsBefore(item(x.nextSibling), x));
}

// Reads only the item and the summary of its children, so that summary must be current.
// PENDING_VISIT rises from any child, while PENDING_MAP depends on sibling order as well.
std::uint8_t SiteTree::OwnFlags(std::uint32_t index) const {
    const TreeItem& x = item(index);
    const bool isPage = x.page.kind() == ItemKind::PAGE;
    const bool unvisited = x.page.visited() == 0;
    std::uint8_t own = isPage ? index_flag::IS_PAGE : 0;
    if (isPage && unvisited && x.inMap) own |= index_flag::MAP_ELIGIBLE;
    if (x.hasChildren) {
        const std::uint8_t children = index_.ChildSummary(index);
        if (children & summary_flag::ANY_PENDING_VISIT) own |= index_flag::PENDING_VISIT;
        // An unvisited branch with an eligible page directly in it is pending. A visited branch is
        // pending only through a child that is itself pending and precedes its first page: with
        // children B (pending), then page P, it is; with P before B, it is not.
        if ((unvisited && (children & summary_flag::ANY_MAP_ELIGIBLE)) ||
            (children & summary_flag::PREFIX_PENDING_MAP))
            own |= index_flag::PENDING_MAP;
    } else if (isPage && unvisited) {
        own |= index_flag::PENDING_VISIT;
    }
    return own;
}

// Climbs until a sibling list's summary stays the same. The parent's flags see its children only
// through that summary, so nothing further up can change.
void SiteTree::Refresh(std::uint32_t index) {
    for (std::uint32_t x = index; x != 0; x = item(x).parent)
        if (!index_.SetOwn(x, OwnFlags(x))) return;
}

void SiteTree::RecomputeAll() {
    // Children always have higher indexes than their parent, so a backward pass sees every
    // sibling list complete before its owner.
    for (std::uint32_t x = count_; x != 0; --x) {
        // OwnFlags(x) reads the summary rebuilt here, so the order of these two steps matters.
        // StoreOwn leaves the list holding x stale until the loop reaches x's parent.
        if (item(x).hasChildren) index_.RecomputeChildren(x);
        index_.StoreOwn(x, OwnFlags(x));
    }
}

bool SiteTree::SetVisited(std::uint32_t index, bool visited) {
    if (!Contains(index)) return false;
    Item(index).page.visited_ = visited ? 1 : 0;
    Refresh(index);
    return true;
}

bool SiteTree::SetInMap(std::uint32_t index, bool inMap) {
    if (!Contains(index)) return false;
    Item(index).inMap = inMap ? 1 : 0;
    Refresh(index);
    return true;
}

// The mark plays no part in OwnFlags, so no Refresh is needed; the same holds for the node in
// SetNode.
bool SiteTree::SetMark(std::uint32_t index, bool mark) {
    if (!Contains(index)) return false;
    Item(index).mark = mark ? 1 : 0;
    return true;
}

bool SiteTree::SetNode(std::uint32_t index, MirrorNode node) {
    if (!Contains(index)) return false;
    Item(index).node = node;
    return true;
}

// Kind, visited and state stay the item's own. As kind and visited are what OwnFlags reads from
// the page facts, the index remains right without a Refresh.
bool SiteTree::CopyPageFacts(std::uint32_t index, const PageInfo& from) {
    if (!Contains(index)) return false;
    PageInfo& to = Item(index).page;
    const ItemKind kind = to.kind_;
    const std::uint8_t visited = to.visited_;
    const PageState state = to.state_;
    to = from;
    to.kind_ = kind;
    to.visited_ = visited;
    to.state_ = state;
    return true;
}

void SiteTree::ClearVisited() {
    // Writes all items first and recomputes once, instead of climbing to the site for each item.
    for (std::uint32_t x = 1; x <= count_; ++x) Item(x).page.visited_ = 0;
    RecomputeAll();
}

void SiteTree::NotifyCheck(std::uint32_t index) {
    if (mirror_ != nullptr && item(index).node != 0) mirror_->CheckChanged(*this, index);
}

void SiteTree::NotifyImages(std::uint32_t index) {
    if (mirror_ != nullptr && item(index).node != 0) mirror_->ImagesChanged(*this, index);
}

// Marks the direct parent only; items further up keep their state and inMap.
void SiteTree::SetParentReached(std::uint32_t parent) {
    TreeItem& owner = Item(parent);
    owner.page.state_ = PageState::REACHED;
    owner.inMap = 1;
    Refresh(parent);
    NotifyCheck(parent);
}

bool SiteTree::ConfirmPage(std::uint32_t index) {
    if (!Contains(index) || item(index).page.kind() != ItemKind::PAGE) return false;
    TreeItem& page = Item(index);
    if (page.page.state() == PageState::BLOCKED) return false;
    // A page already reached is left alone, so confirming it again does not undo a later inMap of
    // 0 and sends no notice. A redirected page does go on and becomes REACHED.
    if (page.page.state() == PageState::REACHED) return true;
    page.image = ItemImage::IMAGE_PAGE_REACHED;
    page.selectedImage = ItemImage::IMAGE_PAGE_REACHED;
    NotifyImages(index);
    page.inMap = 1;
    page.page.state_ = PageState::REACHED;
    Refresh(index);
    NotifyCheck(index);
    SetParentReached(page.parent);
    return true;
}

// Visited is left as it is, so an unvisited redirect still counts as PENDING_VISIT, while inMap 0
// takes away MAP_ELIGIBLE.
bool SiteTree::MarkRedirect(std::uint32_t index, std::u16string_view target) {
    if (!Contains(index) || item(index).page.kind() != ItemKind::PAGE) return false;
    TreeItem& page = Item(index);
    notes_.Set(index, PageNotes::Kind::REDIRECT_TARGET, target);
    page.image = ItemImage::IMAGE_PAGE_REDIRECTED;
    page.selectedImage = ItemImage::IMAGE_PAGE_REDIRECTED;
    page.page.state_ = PageState::REDIRECTED;
    NotifyImages(index);
    page.inMap = 0;
    Refresh(index);
    NotifyCheck(index);
    return true;
}

bool SiteTree::BlockPage(std::uint32_t index) {
    if (!Contains(index) || item(index).page.kind() != ItemKind::PAGE) return false;
    TreeItem& page = Item(index);
    // Only a page both reached and visited is refused; one that is reached but still unvisited can
    // be blocked.
    if (page.page.state() == PageState::REACHED && page.page.visited_ != 0) return false;
    page.image = ItemImage::IMAGE_PAGE_UNREACHED;
    page.selectedImage = ItemImage::IMAGE_PAGE_UNREACHED;
    NotifyImages(index);
    page.inMap = 0;
    page.page.state_ = PageState::BLOCKED;
    // Being visited clears PENDING_VISIT, so the visiting walk passes the page by.
    page.page.visited_ = 1;
    Refresh(index);
    NotifyCheck(index);
    return true;
}

// State, visited and images do not change, so the page can still be due for a visit and only the
// check is announced.
bool SiteTree::LeaveOutOfMap(std::uint32_t index, MapExclusion reason) {
    if (!Contains(index) || item(index).page.kind() != ItemKind::PAGE) return false;
    TreeItem& page = Item(index);
    page.page.exclusion = reason;
    page.inMap = 0;
    Refresh(index);
    NotifyCheck(index);
    return true;
}

// The state decides, not the note: after ConfirmPage turns a redirect into a reached page, the
// answer is empty although the note was not removed.
std::u16string_view SiteTree::RedirectTarget(std::uint32_t index) const {
    return Contains(index) && item(index).page.state() == PageState::REDIRECTED
               ? notes_.Find(index, PageNotes::Kind::REDIRECT_TARGET)
               : std::u16string_view();
}

// `visit` sees a parent before its children and must not change the links. For start 2 with
// children 3 and 5, and 4 below 3, the order is 2, 3, 4, 5; from 5 the climb ends at 2, whose own
// siblings are not entered.
template <typename Visit>
void SiteTree::WalkBelow(std::uint32_t start, Visit visit) const {
    // Depth first from start, in sibling order, never leaving start's subtree.
    std::uint32_t x = start;
    while (true) {
        visit(x);
        if (item(x).hasChildren) {
            x = item(x).firstChild;
            continue;
        }
        while (x != start && !item(x).hasNextSibling) x = item(x).parent;
        if (x == start) return;
        x = item(x).nextSibling;
    }
}

// For PRIORITY the value is in hundredths, so 80 becomes 0.8. For CHECK, 1 puts items in the map
// and 2 takes them out; another value changes nothing, yet the answer is still true.
bool SiteTree::ApplyToBranch(std::uint32_t start, EditKind kind, std::uint8_t value) {
    if (count_ == 0 || !Contains(start)) return false;
    const float priority = static_cast<float>(value) / 100.0f;
    WalkBelow(start, [&](std::uint32_t x) {
        TreeItem& target = Item(x);
        const ItemKind itemKind = target.page.kind();
        // Leaves out the site item itself; the walk still goes on to everything below it.
        if (itemKind == ItemKind::SITE) return;
        if (kind == EditKind::CHECK && (value == 1 || value == 2)) {
            target.inMap = value == 1 ? 1 : 0;
            target.page.userChoices |= CHOSE_IN_MAP;
            Refresh(x);
            NotifyCheck(x);
        } else if (itemKind == ItemKind::PAGE && kind == EditKind::CHANGE_FREQUENCY) {
            target.page.changeFrequency = static_cast<ChangeFrequency>(value);
            target.page.userChoices |= CHOSE_CHANGE_FREQUENCY;
        } else if (itemKind == ItemKind::PAGE && kind == EditKind::PRIORITY) {
            target.page.priority = priority;
            target.page.userChoices |= CHOSE_PRIORITY;
        }
    });
    return true;
}

SharedMapSettings SiteTree::SharedSettingsBelow(std::uint32_t start) const {
    SharedMapSettings shared;
    if (!Contains(start)) return shared;
    bool first = true;
    bool frequencyShared = true;
    bool priorityShared = true;
    WalkBelow(start, [&](std::uint32_t x) {
        const PageInfo& info = item(x).page;
        if (info.kind() != ItemKind::PAGE) return;
        if (first) {
            first = false;
            shared.changeFrequency = info.changeFrequency;
            shared.priority = info.priority;
            return;
        }
        // The first page's values stay in `shared` until the walk ends, because each later page is
        // compared with them. Priorities 0.5, 0.5, 0.8 clear priorityShared, and only then is the
        // priority reset; a common frequency is still answered.
        frequencyShared = frequencyShared && *shared.changeFrequency == info.changeFrequency;
        priorityShared = priorityShared && *shared.priority == info.priority;
    });
    if (!frequencyShared) shared.changeFrequency.reset();
    if (!priorityShared) shared.priority.reset();
    return shared;
}

}  // namespace bw
