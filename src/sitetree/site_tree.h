#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sitetree/chunked_array.h"
#include "sitetree/filing_plan.h"
#include "sitetree/name_lookup.h"
#include "sitetree/name_pool.h"
#include "sitetree/page_notes.h"
#include "sitetree/sibling_index.h"
#include "sitetree/tree_mirror.h"
#include "sitetree/tree_types.h"

namespace bw {

// What the pages below an item have in common, as SiteTree::SharedSettingsBelow finds it.
struct SharedMapSettings {
    // Each empty when the pages differ in it or there is no page below.
    std::optional<ChangeFrequency> changeFrequency;
    std::optional<float> priority;
};

// Where an address handed to AddAddress comes from.
enum class AddressOrigin : std::uint8_t {
    FROM_LINK = 1,    // a link in page content
    FROM_SERVER = 2,  // named by the server (resolved start address, content location)
};

// What AddAddress found; NONE when the address was refused.
enum class AddressResult : std::uint8_t {
    NONE = 0,
    NEW_PAGE = 1,
    KNOWN_PAGE = 2,
    NO_EXTENSION = 3,  // the last segment has no '.'; text: the address from the host on
    DIRECTORY = 5,     // a directory below the site; text: its address from the host, ending in '/'
    NOTHING_TO_ADD = 6,
};

// The answer of AddAddress and AddPlanned.
struct [[nodiscard]] FilingResult {
    // What the address was; NONE when it was refused (see AddAddress).
    AddressResult kind = AddressResult::NONE;
    // NEW_PAGE and KNOWN_PAGE: the page's index; otherwise 0.
    std::uint32_t page = 0;
    // NO_EXTENSION and DIRECTORY: the address to resolve, from the host on, with its empty
    // segments left out; otherwise empty.
    std::u16string text;

    // The address was filed, or held nothing to file (NOTHING_TO_ADD).
    bool filed() const { return kind != AddressResult::NONE; }
};

// An item for SiteTree::AddItem to add. A field left out takes the value given here, so a
// directory needs little more than its name and parent.
struct NewItem {
    std::u16string_view name;  // never empty; copied by the tree
    std::uint32_t parent = 0;  // 0 only for the SITE item of an empty tree
    std::uint32_t after = 0;   // the child of parent it follows; 0 = the first child
    ItemKind kind = ItemKind::BRANCH;
    PageState state = PageState::NONE;
    ItemImage image = ItemImage::IMAGE_BRANCH;  // shown selected or not
    std::uint8_t inMap = 0;                     // any value but 0 is stored as 1
    bool mirrored = false;                      // the attached mirror is told of it
};

// The crawled site: one SITE item, BRANCH items (directories) and PAGE items, linked into a
// tree whose items are addressed by 1-based index (0 = none); an index stays valid, and the
// references item() and page() hand out stay valid, until Reset.
//
// Under each parent the sibling list keeps all BRANCH children before all PAGE children,
// each group ascending by CompareNames (AddAddress keeps it; AddItem links where told and
// Sort restores it). Fields that the walks index (visited, inMap, mark, a page's kind and
// state, the links) change only through the operations below; private indexes (a search
// tree per sibling list, a name lookup per parent) make filing and walking cost
// O(depth x log n) per item, and Sort O(n log n), instead of scans.
//
// Single-threaded: every call on the thread that owns the tree. Not copyable.
class SiteTree {
  public:
    // Longest address, BuildUrl, BuildFtpPath result and BuildLocalPath folder part.
    static constexpr std::size_t MAX_PATH_LENGTH = 1049;
    static constexpr std::size_t MAX_SEGMENT_LENGTH = 511;
    static constexpr std::size_t MAX_EXTENSION_LENGTH = 149;
    // A file name of 255 bytes (the longest most file systems take), each byte written as a
    // three-character escape.
    static constexpr std::size_t MAX_OWN_NAME_LENGTH = 3 * 255;
    static constexpr std::size_t MIN_SITE_NAME_LENGTH = 5;
    static constexpr std::size_t MIN_ADDRESS_LENGTH = 5;
    static constexpr std::uint32_t CAPACITY_STEP = 100;

    SiteTree() = default;
    SiteTree(const SiteTree&) = delete;
    SiteTree& operator=(const SiteTree&) = delete;
    ~SiteTree() = default;

    // --- Reading --------------------------------------------------------------------------
    std::uint32_t count() const { return count_; }
    // Slots held; grows in steps of CAPACITY_STEP without moving earlier items.
    std::uint32_t capacity() const { return items_.capacity(); }
    std::uint32_t root() const { return root_; }  // index of the SITE item; 0 when empty
    std::u16string_view siteName() const { return siteName_; }
    SiteScheme siteScheme() const { return siteScheme_; }
    ChangeFrequency siteChangeFrequency() const { return siteChangeFrequency_; }
    std::uint32_t pageCount() const { return pageCount_; }  // PAGE items created
    std::uint32_t processedCount() const { return processedCount_; }
    TreeMirror* mirror() const { return mirror_; }
    // The blocking rules and canonical addresses of the pages that have one.
    const PageNotes& notes() const { return notes_; }

    // The child of `parent` of that kind whose name equals `name` under CompareNames, one
    // with exactly that name first; 0 when there is none (or parent is unknown). Expected
    // O(1).
    std::uint32_t ChildNamed(std::uint32_t parent, ItemKind kind, std::u16string_view name) const;
    // True when index names an item (1..count).
    bool Contains(std::uint32_t index) const { return index != 0 && index <= count_; }
    // The item at index; index must satisfy Contains.
    const TreeItem& item(std::uint32_t index) const { return items_[index - 1]; }
    // The freely writable part of an item's record (counters, date, map settings, listing
    // data); kind, visited and state are read-only here. index must satisfy Contains.
    PageInfo& page(std::uint32_t index) { return items_[index - 1].page; }
    const PageInfo& page(std::uint32_t index) const { return items_[index - 1].page; }

    // --- Plain settings -----------------------------------------------------------------
    // Attaches the view (not owned; must outlive the tree or be detached with nullptr).
    void SetMirror(TreeMirror* mirror) { mirror_ = mirror; }
    // The change frequency written for the site's own address; WEEKLY for every new site
    // (CreateSite), kept by Reset.
    void SetSiteChangeFrequency(ChangeFrequency frequency) { siteChangeFrequency_ = frequency; }
    // The scheme of every address the tree builds; CreateSite sets it, Reset makes it HTTP.
    // For a tree made again from its records (a copy, a project opened).
    void SetSiteScheme(SiteScheme scheme) { siteScheme_ = scheme; }
    // Stores a page's long text (see PageNotes); kept until Reset.
    void SetNote(std::uint32_t index, PageNotes::Kind kind, std::u16string_view text) {
        notes_.Set(index, kind, text);
    }
    // processedCount += 1; answers the new count.
    std::uint32_t CountProcessedPage() { return ++processedCount_; }

    // --- Life cycle -----------------------------------------------------------------------
    // Removes every item, note and siteName, zeroes count, capacity, root, pageCount and
    // processedCount, makes the scheme HTTP and sends Cleared. Answers false (and does
    // nothing) on an empty tree.
    bool Reset();
    // Starts a new tree: Reset, then the SITE item named `name` (inMap 1, IMAGE_SITE),
    // siteName := name, siteScheme := scheme and the site's change frequency WEEKLY. False for
    // a name shorter than MIN_SITE_NAME_LENGTH (the old tree stays) and when the mirror's
    // count check fails (the SITE item stays).
    [[nodiscard]] bool CreateSite(std::u16string_view name, bool mirrored,
                                  SiteScheme scheme = SiteScheme::HTTP);
    // Adds `item` under its parent directly after its `after` and fills `index`. Parent 0
    // makes the SITE item of an empty tree (kind must then be SITE, and only then), whose
    // name becomes siteName. The
    // record starts all zero with the item's kind and state; a PAGE counts in pageCount.
    // False, with nothing added, for an empty name, an unknown or PAGE parent, an `after`
    // that is not a child of the parent, or a second SITE item. When mirrored and a mirror
    // is attached it is told; its failed count check answers false with the item kept
    // (index filled).
    [[nodiscard]] bool AddItem(const NewItem& item, std::uint32_t& index);

    // --- Filing addresses ---------------------------------------------------------------
    // Files one address (read from the host on; anything before a "//" is dropped): the
    // host must match siteName without regard to letter case; directory segments become
    // BRANCH items, a last segment with extension html, htm or php (any case) a PAGE item
    // (FROM_LINK: UNREACHED, out of the map; FROM_SERVER: REACHED, in the map, parent
    // REACHED and in the map; an existing page is confirmed). Empty segments ("a//b") are
    // skipped. Answers what the address was (FilingResult). Refused (kind NONE): an address
    // shorter than MIN_ADDRESS_LENGTH, another host, an address, segment or extension beyond
    // the MAX_ limits (nothing is filed), a FROM_SERVER non-page file (its directories stay
    // filed), or a failed mirror check (what was added stays).
    FilingResult AddAddress(std::u16string_view address, AddressOrigin origin);
    // AddAddress in two steps, for filing many addresses: PlanFiling answers the address read
    // for filing, with its hashes (the address must outlive the plan); AddPlanned files it exactly
    // as AddAddress would, on the tree that made the plan, as long as it is not Reset.
    [[nodiscard]] FilingPlan PlanFiling(std::u16string_view address) const;
    // PlanFiling for an address that the server has shown to be a page by its content: a last
    // segment without extension ("http://host/blog/my-post") names a page of that name, which
    // AddPlanned files like any other page. Any other address is planned as PlanFiling plans
    // it.
    [[nodiscard]] FilingPlan PlanPageFiling(std::u16string_view address) const;
    FilingResult AddPlanned(const FilingPlan& plan, AddressOrigin origin);
    // The address a FROM_LINK filing of plan leaves to resolve with the server (the text of a
    // NO_EXTENSION or DIRECTORY answer: from the host on, without empty segments), known
    // before anything is filed; empty when it files a page or leaves nothing to resolve.
    [[nodiscard]] static std::u16string TextToResolve(const FilingPlan& plan);
    // The page a plan names when it is in the tree, found without filing anything; 0 when the
    // plan names no page or a page the tree does not hold.
    [[nodiscard]] std::uint32_t FindPlanned(const FilingPlan& plan) const;
    // Asks for the memory that AddPlanned will read for each plan, all at once, so that
    // filing them one after another waits for memory about once rather than once or twice
    // per address. Changes nothing.
    void PrefetchFilings(std::span<const FilingPlan> plans) const;

    // --- Walks ----------------------------------------------------------------------------
    // The first page, depth first in sibling order, whose visited is 0. The caller sets its
    // visited before asking again. False when every page is visited or the SITE item has
    // no children. The tree may grow between calls.
    [[nodiscard]] bool NextUnvisitedPage(std::uint32_t& page);
    // The page NextUnvisitedPage would hand out after `after` (a page) once `after` and the
    // pages before it are visited: the next page of that order whose visited is 0. Changes
    // nothing, so a crawl can see which pages come next. False when there is none or
    // `after` is not a page.
    [[nodiscard]] bool NextUnvisitedPageAfter(std::uint32_t after, std::uint32_t& page) const;
    // The map writer's walk: call ClearVisited first, then this, setting visited of each
    // page received. Hands out every page with inMap 1: the SITE item's own pages, then for
    // each branch depth first its own pages before its sub-branches. Uses visited of the
    // SITE item and the branches as its marks. False when no page is left.
    [[nodiscard]] bool NextMapPage(std::uint32_t& page);

    // --- Flags the walks index ----------------------------------------------------------
    // Each answers false (nothing changes) for an index that Contains rejects.
    [[nodiscard]] bool SetVisited(std::uint32_t index, bool visited);
    // Stores inMap only; the caller updates the view (the panel's check box already shows it).
    [[nodiscard]] bool SetInMap(std::uint32_t index, bool inMap);
    [[nodiscard]] bool SetMark(std::uint32_t index, bool mark);
    // visited := 0 on every item (the map writer's start).
    void ClearVisited();
    // Stores the mirror's node handle of an item (for TreeMirror implementations).
    [[nodiscard]] bool SetNode(std::uint32_t index, MirrorNode node);
    // Copies every freely writable field of `from` into the item's record (see PageInfo);
    // its kind, visited and state stay as they are.
    [[nodiscard]] bool CopyPageFacts(std::uint32_t index, const PageInfo& from);

    // --- Edits ----------------------------------------------------------------------------
    // Applies the user's edit to `start` and every item below it, and to no other item:
    // CHECK value 1 sets inMap, 2 clears it (other values change nothing), on branches and
    // pages, each reported with CheckChanged; CHANGE_FREQUENCY sets a page's
    // changeFrequency to value; PRIORITY sets a page's priority to value / 100. Each item
    // changed records the setting as the user's in its userChoices (CHOSE_IN_MAP,
    // CHOSE_CHANGE_FREQUENCY, CHOSE_PRIORITY). False on an empty tree or an unknown start.
    [[nodiscard]] bool ApplyToBranch(std::uint32_t start, EditKind kind, std::uint8_t value);
    // The map settings that every page below `start` (itself included) carries: what an edit
    // of the branch would show. One pass over the items below; nothing for an unknown start.
    [[nodiscard]] SharedMapSettings SharedSettingsBelow(std::uint32_t start) const;
    // Marks a page as read: unless it is already REACHED it becomes REACHED with
    // IMAGE_PAGE_REACHED (ImagesChanged) and inMap 1 (CheckChanged), and its parent becomes
    // REACHED with inMap 1 (CheckChanged). False when index is not a PAGE or is BLOCKED.
    [[nodiscard]] bool ConfirmPage(std::uint32_t index);
    // Marks a page that answered with a redirect: it becomes REDIRECTED with
    // IMAGE_PAGE_REDIRECTED and the target to show (ImagesChanged), and leaves the map
    // (CheckChanged). False when index is not a PAGE.
    [[nodiscard]] bool MarkRedirect(std::uint32_t index, std::u16string_view target);
    // The target a REDIRECTED page was marked with; empty for any other item.
    [[nodiscard]] std::u16string_view RedirectTarget(std::uint32_t index) const;
    // Marks a page that robots.txt keeps the crawl from: it becomes BLOCKED with
    // IMAGE_PAGE_UNREACHED (ImagesChanged), inMap 0 (CheckChanged) and visited 1, so no walk
    // hands it out to be read. False when index is not a PAGE or has been read (REACHED and
    // visited); a page the server named (REACHED, FROM_SERVER) that is still to be read may be
    // blocked.
    [[nodiscard]] bool BlockPage(std::uint32_t index);
    // Leaves a page out of the map for the reason given: exclusion := reason, inMap 0
    // (CheckChanged). False when index is not a PAGE.
    [[nodiscard]] bool LeaveOutOfMap(std::uint32_t index, MapExclusion reason);
    // Puts every sibling list into order: branches first, then pages, each ascending by
    // CompareNames; equal names keep their index order. Sets mark on every item it placed
    // (all but the SITE item, whose mark is cleared). Changes nothing else; the view is
    // rebuilt by the caller.
    void Sort();

    // --- Addresses of items -----------------------------------------------------------------
    // The scheme's prefix ("http://" or "https://") + host + "/" + each name from below the
    // SITE item down to the item; empty for the SITE item. False for an unknown index or a result
    // beyond MAX_PATH_LENGTH.
    [[nodiscard]] bool BuildUrl(std::uint32_t index, std::u16string& url) const;
    // "/" + each name below the SITE item down to the item: /docs/a.html; empty for SITE.
    [[nodiscard]] bool BuildFtpPath(std::uint32_t index, std::u16string& path) const;
    // folder: "/" + each name from the SITE item's child down to the item's parent (empty
    // directly under the site); ownName: the item's name. False for the SITE item, an
    // unknown index, a folder beyond MAX_PATH_LENGTH or a name beyond MAX_OWN_NAME_LENGTH.
    [[nodiscard]] bool BuildLocalPath(std::uint32_t index, std::u16string& folder,
                                      std::u16string& ownName) const;

  private:
    TreeItem& Item(std::uint32_t index) { return items_[index - 1]; }
    // Calls visit with start and then every item below it, depth first in sibling order.
    template <typename Visit>
    void WalkBelow(std::uint32_t start, Visit visit) const;
    // The kind as the index keeps it, read without touching the item.
    bool IsPage(std::uint32_t index) const { return index_.own(index) & index_flag::IS_PAGE; }
    // Recomputes the index flags of `index` and carries the change up to the root.
    void Refresh(std::uint32_t index);
    std::uint8_t OwnFlags(std::uint32_t index) const;
    void RecomputeAll();
    void LinkAfter(std::uint32_t index, std::uint32_t parent, std::uint32_t after);
    void SetParentReached(std::uint32_t parent);
    void NotifyCheck(std::uint32_t index);
    void NotifyImages(std::uint32_t index);
    void FinishMapWalk();
    // What a plan that files no page leaves to resolve: NO_EXTENSION, DIRECTORY, or
    // NOTHING_TO_ADD (the site itself).
    static AddressResult KindToResolve(const FilingPlan& plan);
    void FetchAhead(std::uint32_t index) const;
    // Most non-empty folder segments an accepted path can hold.
    static constexpr std::size_t MAX_FOLDERS = MAX_PATH_LENGTH / 2 + 1;
    // Fetches the lookup lines, and the entries they name, of an address's levels all at
    // once: a walk down the address then waits for memory once, not at every level.
    // `hashes` holds those of the folders, then that of the page when `page`.
    void FetchLevels(const std::uint32_t* hashes, std::size_t folders, bool page) const;
    // The lookup hashes of the folders of `parts`, then of its page when isPage, into
    // `hashes` (room for at most `room`), each chained to the one above from the SITE item.
    // Answers the number of folders; false when the levels outnumber `room`.
    bool LevelHashes(const ReadAddressParts& parts, bool isPage, std::uint32_t* hashes,
                     std::size_t room, std::uint32_t& folders) const;
    // `hash` is the lookup hash of `name` under `current`.
    bool FileDirectory(std::u16string_view name, std::uint32_t hash, std::uint32_t& current);
    // Finds or makes the page `name` under `current`; kind NONE when the mirror check fails.
    FilingResult FilePage(std::u16string_view name, std::uint32_t hash, std::uint32_t current,
                          AddressOrigin origin);
    bool InSortedOrder(std::uint32_t index) const;
    // AddItem for a child whose name hash is known. `placed` when the caller chose `after`
    // by name order in a sorted list holding no sibling of that kind and name, so the
    // order and duplicate checks can be skipped.
    bool AddChild(const NewItem& item, std::uint32_t hash, bool placed, std::uint32_t& index);
    // The child of `parent` of that kind whose name equals `name`, through the lookup; 0
    // when none. Remembers a branch found as the parent's last branch.
    std::uint32_t FindChild(std::uint32_t parent, bool isPage, std::u16string_view name,
                            std::uint32_t hash);
    // Item x is the child of `parent` of that kind whose name equals `name`.
    bool IsChildNamed(std::uint32_t x, std::uint32_t parent, bool isPage,
                      std::u16string_view name) const;
    // FindChild without remembering what it found.
    std::uint32_t LookUpChild(std::uint32_t parent, bool isPage, std::u16string_view name,
                              std::uint32_t hash) const;
    // The hashes of every level of a read plan: its own, or made into `room` for a deeper one.
    const std::uint32_t* PlanHashes(const FilingPlan& plan,
                                    std::array<std::uint32_t, MAX_FOLDERS + 1>& room,
                                    std::uint32_t& folders) const;
    // In the sorted children of `parent`, the child a new one of that kind and name follows
    // (0 = first).
    std::uint32_t PlaceNewChild(std::uint32_t parent, bool isPage, std::u16string_view name) const;
    // Whether the children of `parent` must be searched by walking the sibling list.
    bool MustScan(std::uint32_t parent) const {
        return index_.unsorted(parent) || index_.duplicates(parent);
    }

    ChunkedArray<TreeItem, CAPACITY_STEP> items_;
    SiblingIndex index_;
    NameLookup lookup_;
    NamePool names_;
    PageNotes notes_;
    std::u16string siteName_;
    SiteScheme siteScheme_ = SiteScheme::HTTP;
    std::uint32_t count_ = 0;
    std::uint32_t root_ = 0;
    std::uint32_t pageCount_ = 0;
    std::uint32_t processedCount_ = 0;
    ChangeFrequency siteChangeFrequency_ = ChangeFrequency::WEEKLY;
    TreeMirror* mirror_ = nullptr;
};

}  // namespace bw
