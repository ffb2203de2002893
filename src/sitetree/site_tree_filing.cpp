/*
 * Files address texts into the site tree in two stages, reading first and changing the tree
 * second. Planning splits the text, compares its host with siteName_ and hashes the levels, each
 * hash chained to the one above, starting from the SITE item. Filing then walks down from root_
 * with a single `current` index that moves to the branch found or made for each folder, and ends
 * at the page or at an answer the caller has to resolve. Both stages step through the folders with
 * ForEachFolder, so hash number n belongs to folder number n. A plan thus fits the tree whose root
 * hash it started from.
 */
#include <algorithm>
#include <array>

#include "sitetree/address_reader.h"
#include "sitetree/compare_names.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// Folds A to Z and nothing else, so accented letters that differ in case stay different.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// Comparing the lengths first is sound because the folding never changes how many code units a
// text has.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The extension must come without its dot and match as a whole: "HTM" names a page, "xhtml" does
// not.
bool IsPageExtension(std::u16string_view extension) {
    return EqualIgnoringCase(extension, u"html") || EqualIgnoringCase(extension, u"htm") ||
           EqualIgnoringCase(extension, u"php");
}

}  // namespace

FilingResult SiteTree::AddAddress(std::u16string_view address, AddressOrigin origin) {
    return AddPlanned(PlanFiling(address), origin);
}

// The early returns hand back the plan with the reading it was built with, which has to be REFUSED
// for AddPlanned to answer NONE. The prefetch loop steps by 32 code units, which are 64 bytes, a
// common cache line size.
FilingPlan SiteTree::PlanFiling(std::u16string_view address) const {
    using End = ReadAddressParts::End;
    FilingPlan plan;
    if (address.size() < MIN_ADDRESS_LENGTH || root_ == 0) return plan;
    // The text is read from start to end: ask for all of its lines at once.
    for (std::size_t at = 0; at < address.size(); at += 32) __builtin_prefetch(&address[at]);
    ReadAddressParts& parts = plan.parts;
    if (!ReadAddress(address, {MAX_PATH_LENGTH, MAX_SEGMENT_LENGTH, MAX_EXTENSION_LENGTH}, parts))
        return plan;
    if (parts.end == End::HOST) {
        plan.reading = FilingPlan::Reading::HOST_ONLY;
        return plan;
    }
    if (!EqualIgnoringCase(parts.host, siteName_)) return plan;
    plan.reading = FilingPlan::Reading::READ;
    plan.isPage = parts.end == End::EXTENSION && IsPageExtension(parts.extension);
    // False when the address has more levels than plan.hashes can hold. The plan stays usable,
    // since PlanHashes makes the hashes again in a larger array.
    plan.hashed =
        LevelHashes(parts, plan.isPage, plan.hashes.data(), plan.hashes.size(), plan.folders);
    return plan;
}

FilingPlan SiteTree::PlanPageFiling(std::u16string_view address) const {
    FilingPlan plan = PlanFiling(address);
    if (plan.reading != FilingPlan::Reading::READ || plan.isPage ||
        KindToResolve(plan) != AddressResult::NO_EXTENSION) {
        return plan;
    }
    plan.isPage = true;
    // The first pass ran with isPage false and wrote folder hashes only. For /blog/my-post it
    // filled hashes[0] for "blog"; this pass adds hashes[1] for the page. If the folders already
    // fill the array, the extra level no longer fits and hashed turns false.
    plan.hashed =
        LevelHashes(plan.parts, true, plan.hashes.data(), plan.hashes.size(), plan.folders);
    return plan;
}

FilingResult SiteTree::AddPlanned(const FilingPlan& plan, AddressOrigin origin) {
    using End = ReadAddressParts::End;
    FilingResult filing;
    if (plan.reading == FilingPlan::Reading::REFUSED) return filing;
    if (plan.reading == FilingPlan::Reading::HOST_ONLY) {
        filing.kind = AddressResult::NOTHING_TO_ADD;
        return filing;
    }
    const ReadAddressParts& parts = plan.parts;
    const bool isPage = plan.isPage;
    // Every level's hash follows from the text: ask for all the lines the walk will read
    // before reading the first.
    std::array<std::uint32_t, MAX_FOLDERS + 1> deepHashes;
    std::uint32_t folders = 0;
    // Points either into the plan or into deepHashes, so both must live until the walk is done.
    const std::uint32_t* hashes = PlanHashes(plan, deepHashes, folders);
    FetchLevels(hashes, folders, isPage);

    std::uint32_t current = root_;
    std::size_t level = 0;
    if (!ForEachFolder(parts.folders, [&](std::u16string_view directory) {
            return FileDirectory(directory, hashes[level++], current);
        }))
        return filing;

    // The folder hashes take places 0 to folders - 1, which leaves the page's hash at
    // hashes[folders].
    if (isPage) return FilePage(parts.last, hashes[folders], current, origin);
    // Reached by a file such as /docs/a.pdf, after "docs" has been filed. From the server it is
    // refused here; from a link it goes on as its folder and is answered as DIRECTORY with the
    // text up to "docs/".
    if (parts.end != End::SEGMENT && origin == AddressOrigin::FROM_SERVER) return filing;
    filing.kind = KindToResolve(plan);
    if (filing.kind != AddressResult::NOTHING_TO_ADD) filing.text = TextToResolve(plan);
    return filing;
}

AddressResult SiteTree::KindToResolve(const FilingPlan& plan) {
    const ReadAddressParts& parts = plan.parts;
    if (parts.end == ReadAddressParts::End::SEGMENT && !parts.last.empty()) {
        return AddressResult::NO_EXTENSION;
    }
    // A folder below the site, or the site itself, which holds nothing to resolve.
    const bool belowSite = !ForEachFolder(parts.folders, [](std::u16string_view) { return false; });
    // The callback above returns false at once, so ForEachFolder is cut short as soon as there is
    // one folder and belowSite becomes true. With no folder it runs to its end and belowSite is
    // false.
    return belowSite ? AddressResult::DIRECTORY : AddressResult::NOTHING_TO_ADD;
}

std::u16string SiteTree::TextToResolve(const FilingPlan& plan) {
    std::u16string text;
    if (plan.reading != FilingPlan::Reading::READ || plan.isPage ||
        KindToResolve(plan) == AddressResult::NOTHING_TO_ADD) {
        return text;
    }
    const ReadAddressParts& parts = plan.parts;
    // A file that is no page stands for its folder.
    const std::u16string_view accepted =
        parts.end == ReadAddressParts::End::SEGMENT
            ? parts.accepted
            : parts.accepted.substr(0, parts.accepted.rfind(u'/') + 1);
    // For "host/docs//a.pdf" the accepted part is cut after the last '/', giving "host/docs//",
    // and this step turns it into "host/docs/".
    AppendWithoutEmptySegments(accepted, text);
    return text;
}

// The room suffices because a non-empty folder takes at least two characters, a letter and its
// '/'. An address of 1049 characters thus holds at most 524 of them, and MAX_FOLDERS is 525, with
// one more place for the page.
const std::uint32_t* SiteTree::PlanHashes(const FilingPlan& plan,
                                          std::array<std::uint32_t, MAX_FOLDERS + 1>& room,
                                          std::uint32_t& folders) const {
    folders = plan.folders;
    if (plan.hashed) return plan.hashes.data();
    // room has space for every level of an accepted address.
    (void)LevelHashes(plan.parts, plan.isPage, room.data(), room.size(), folders);
    return room.data();
}

// Uses LookUpChild rather than FindChild, which would remember the branch it found. A missing
// folder sets `current` to 0 and ends the walk.
std::uint32_t SiteTree::FindPlanned(const FilingPlan& plan) const {
    if (plan.reading != FilingPlan::Reading::READ || !plan.isPage) return 0;
    std::array<std::uint32_t, MAX_FOLDERS + 1> deepHashes;
    std::uint32_t folders = 0;
    const std::uint32_t* hashes = PlanHashes(plan, deepHashes, folders);
    std::uint32_t current = root_;
    std::size_t level = 0;
    if (!ForEachFolder(plan.parts.folders, [&](std::u16string_view directory) {
            current = LookUpChild(current, false, directory, hashes[level++]);
            return current != 0;
        }))
        return 0;
    return LookUpChild(current, true, plan.parts.last, hashes[folders]);
}

// The children must be in sorted order, so callers come here only when MustScan is false.
std::uint32_t SiteTree::PlaceNewChild(std::uint32_t parent, bool isPage,
                                      std::u16string_view name) const {
    // Linking the child in reads the parent's item and the siblings on either side: fetch
    // them together.
    __builtin_prefetch(&item(parent));
    std::uint32_t following = 0;
    // `following` is the sibling that will stand after the new child, or 0 when there is none. Its
    // links change too when the child goes in.
    const std::uint32_t after = index_.InsertionPoint(parent, isPage, name, following);
    if (following != 0) __builtin_prefetch(&item(following));
    return after;
}

bool SiteTree::LevelHashes(const ReadAddressParts& parts, bool isPage, std::uint32_t* hashes,
                           std::size_t room, std::uint32_t& folders) const {
    std::size_t levels = 0;
    std::uint32_t hash = lookup_.HashOf(root_);
    const bool fits = ForEachFolder(parts.folders, [&](std::u16string_view directory) {
        if (levels == room) return false;
        // Chaining in the parent's hash keeps "x" under /a apart from "x" under /b, and the flag
        // separates a folder from a page of the same name.
        hash = NameLookup::Hash(hash, false, directory);
        hashes[levels++] = hash;
        return true;
    });
    // On false, `folders` is left as it was and `hashes` may be partly written, so neither may be
    // used.
    if (!fits || (isPage && levels == room)) return false;
    folders = static_cast<std::uint32_t>(levels);
    if (isPage) hashes[levels] = NameLookup::Hash(hash, true, parts.last);
    return true;
}

void SiteTree::PrefetchFilings(std::span<const FilingPlan> plans) const {
    // First every table line, then the entries the lines name, which depend on them.
    for (const FilingPlan& plan : plans) {
        // Without `hashed` the array holds no complete set of hashes to follow.
        if (!plan.hashed) continue;
        for (std::size_t level = 0; level < plan.folders + (plan.isPage ? 1 : 0); ++level)
            lookup_.Prefetch(plan.hashes[level]);
    }
    for (const FilingPlan& plan : plans) {
        if (!plan.hashed) continue;
        // Zero when the page lies directly under the site or the table has no candidate. A
        // candidate is a hint for fetching, not a confirmed match.
        const std::uint32_t folder =
            plan.folders == 0 ? 0 : lookup_.FirstCandidate(plan.hashes[plan.folders - 1]);
        if (folder != 0) index_.Prefetch(folder);
        if (!plan.isPage) continue;
        // A known page is confirmed from its entry; a new one is placed among its folder's.
        if (const std::uint32_t page = lookup_.FirstCandidate(plan.hashes[plan.folders]);
            page != 0) {
            index_.Prefetch(page);
        } else if (folder != 0) {
            index_.PrefetchChildren(folder);
        }
    }
}

void SiteTree::FetchLevels(const std::uint32_t* hashes, std::size_t folders, bool page) const {
    const std::size_t levels = folders + (page ? 1 : 0);
    // Kept apart from the loop below, which reads these lines: joined together, the two would wait
    // for memory at every level.
    for (std::size_t i = 0; i < levels; ++i) lookup_.Prefetch(hashes[i]);
    // The table lines arrive together; each one names the entry its level will confirm.
    std::uint32_t lastFolder = 0;
    for (std::size_t i = 0; i < levels; ++i) {
        const std::uint32_t candidate = lookup_.FirstCandidate(hashes[i]);
        if (candidate != 0) index_.Prefetch(candidate);
        if (i + 1 == folders) lastFolder = candidate;
    }
    // A new page is placed among the children of the last folder, whose search tree then
    // arrives while the walk goes down.
    if (page && lastFolder != 0) index_.PrefetchChildren(lastFolder);
}

// Finds or makes the branch `name` under `current` and moves `current` to it.
bool SiteTree::FileDirectory(std::u16string_view name, std::uint32_t hash, std::uint32_t& current) {
    // hasChildren is asked first because the scan starts at firstChild without checking that there
    // is one.
    const bool scan = index_.hasChildren(current) && MustScan(current);
    std::uint32_t after = 0;
    if (scan) {
        // A listing not sorted yet, or equal names: walk the siblings as they are.
        for (std::uint32_t k = item(current).firstChild;; k = item(k).nextSibling) {
            const TreeItem& child = item(k);
            // Branches stand before pages, so the first page ends the search and the new branch
            // goes in just before it.
            if (child.page.kind() != ItemKind::BRANCH) {
                after = child.prevSibling;
                break;
            }
            const int r = CompareNames(name, child.name);
            if (r == 0) {
                current = k;
                return true;
            }
            // With branches "a" and "c", the name "b" stops at "c" and takes its prevSibling, "a".
            // Before the first child that link is 0, which means the front of the list.
            if (r < 0) {
                after = child.prevSibling;
                break;
            }
            if (!child.hasNextSibling) {
                after = k;
                break;
            }
        }
    } else if (index_.hasChildren(current)) {
        if (const std::uint32_t known = FindChild(current, false, name, hash); known != 0) {
            current = known;
            return true;
        }
        after = PlaceNewChild(current, false, name);
    }
    std::uint32_t added = 0;
    // `placed` is false after a scan, so AddChild then makes its own order and duplicate checks.
    const bool shown = AddChild({.name = name, .parent = current, .after = after, .mirrored = true},
                                hash, !scan, added);
    // Moves on even when AddChild fails, so after a false answer `current` may be 0 and must not
    // be used.
    current = added;
    return shown;
}

FilingResult SiteTree::FilePage(std::u16string_view name, std::uint32_t hash, std::uint32_t current,
                                AddressOrigin origin) {
    const bool scan = index_.hasChildren(current) && MustScan(current);
    std::uint32_t after = 0;
    std::uint32_t known = 0;
    if (scan) {
        for (std::uint32_t k = item(current).firstChild;; k = item(k).nextSibling) {
            const TreeItem& child = item(k);
            // Branches are passed over without comparing names. If no page follows them, the new
            // page goes after the last branch.
            if (child.page.kind() == ItemKind::PAGE) {
                const int r = CompareNames(name, child.name);
                if (r == 0) {
                    known = k;
                    break;
                }
                if (r < 0) {
                    after = child.prevSibling;
                    break;
                }
            }
            if (!child.hasNextSibling) {
                after = k;
                break;
            }
        }
    } else if (index_.hasChildren(current)) {
        known = FindChild(current, true, name, hash);
        if (known == 0) after = PlaceNewChild(current, true, name);
    }
    if (known != 0) {
        // The result is dropped on purpose: a BLOCKED page is not confirmed but is still answered
        // as KNOWN_PAGE. A link to a known page changes nothing on it.
        if (origin == AddressOrigin::FROM_SERVER) (void)ConfirmPage(known);
        return {AddressResult::KNOWN_PAGE, known, {}};
    }
    const bool fromServer = origin == AddressOrigin::FROM_SERVER;
    const NewItem page{
        .name = name,
        .parent = current,
        .after = after,
        .kind = ItemKind::PAGE,
        .state = fromServer ? PageState::REACHED : PageState::UNREACHED,
        .image = fromServer ? ItemImage::IMAGE_PAGE_REACHED : ItemImage::IMAGE_PAGE_UNREACHED,
        .inMap = static_cast<std::uint8_t>(fromServer ? 1 : 0),
        .mirrored = true};
    std::uint32_t added = 0;
    // A failed mirror check leaves the page in the tree, yet its index is not handed out and the
    // parent is not marked as reached.
    if (!AddChild(page, hash, !scan, added)) return {};
    if (fromServer) SetParentReached(current);
    return {AddressResult::NEW_PAGE, added, {}};
}

}  // namespace bw
