// Addresses of every shape filed into a site, one per line ('!' first: named by the server,
// else a link; a line without "//" is taken as a path of the site). Afterwards the tree must
// be well linked and in sibling order, every page must file again as itself, and the walks
// must hand out exactly what a plain depth-first walk of the sibling lists finds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "sitetree/compare_names.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HOST = u"www.example.test";
constexpr std::size_t MAX_LINES = 2000;

std::vector<std::uint32_t> Children(const SiteTree& tree, std::uint32_t parent) {
    std::vector<std::uint32_t> children;
    if (!tree.item(parent).hasChildren) return children;
    for (std::uint32_t k = tree.item(parent).firstChild;; k = tree.item(k).nextSibling) {
        BW_FUZZ_CHECK(tree.Contains(k) && children.size() < tree.count());
        children.push_back(k);
        if (!tree.item(k).hasNextSibling) return children;
    }
}

bool IsPage(const SiteTree& tree, std::uint32_t index) {
    return tree.item(index).page.kind() == ItemKind::PAGE;
}

// Links and order under parent and below; answers the number of items of the subtree.
std::uint32_t CheckSubtree(const SiteTree& tree, std::uint32_t parent) {
    std::uint32_t items = 1;
    const std::vector<std::uint32_t> children = Children(tree, parent);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TreeItem& child = tree.item(children[i]);
        BW_FUZZ_CHECK(child.parent == parent && !child.name.empty());
        BW_FUZZ_CHECK(child.prevSibling == (i == 0 ? 0 : children[i - 1]));
        BW_FUZZ_CHECK(child.page.kind() != ItemKind::SITE);
        if (i > 0) {
            const bool previousIsPage = IsPage(tree, children[i - 1]);
            BW_FUZZ_CHECK(!previousIsPage || IsPage(tree, children[i]));
            if (previousIsPage == IsPage(tree, children[i]))
                BW_FUZZ_CHECK(CompareNames(tree.item(children[i - 1]).name, child.name) <= 0);
        }
        if (IsPage(tree, children[i])) {
            BW_FUZZ_CHECK(!child.hasChildren);
            ++items;
        } else {
            items += CheckSubtree(tree, children[i]);
        }
    }
    return items;
}

void CheckStructure(const SiteTree& tree) {
    BW_FUZZ_CHECK(tree.root() == 1 && tree.item(1).page.kind() == ItemKind::SITE);
    BW_FUZZ_CHECK(CheckSubtree(tree, tree.root()) == tree.count());
}

// Every page filed again as a link is the same known page, and nothing is added.
void CheckRefiling(SiteTree& tree) {
    const std::uint32_t count = tree.count();
    for (std::uint32_t i = 1; i <= count; ++i) {
        std::u16string url;
        if (!IsPage(tree, i) || !tree.BuildUrl(i, url)) continue;
        const FilingResult filing = tree.AddAddress(url, AddressOrigin::FROM_LINK);
        BW_FUZZ_CHECK(filing.kind == AddressResult::KNOWN_PAGE && filing.page == i);
    }
    BW_FUZZ_CHECK(tree.count() == count);
}

// Pages depth first in sibling order, each branch's pages and sub-branches as they stand.
void DepthFirstPages(const SiteTree& tree, std::uint32_t parent, std::vector<std::uint32_t>& out) {
    for (const std::uint32_t child : Children(tree, parent)) {
        if (IsPage(tree, child)) {
            out.push_back(child);
        } else {
            DepthFirstPages(tree, child, out);
        }
    }
}

// The map order: a branch's own pages in the map, then its sub-branches.
void MapPages(const SiteTree& tree, std::uint32_t parent, std::vector<std::uint32_t>& out) {
    const std::vector<std::uint32_t> children = Children(tree, parent);
    for (const std::uint32_t child : children)
        if (IsPage(tree, child) && tree.item(child).inMap == 1) out.push_back(child);
    for (const std::uint32_t child : children)
        if (!IsPage(tree, child)) MapPages(tree, child, out);
}

void CheckUnvisitedWalk(SiteTree& tree) {
    tree.ClearVisited();
    std::vector<std::uint32_t> expected;
    DepthFirstPages(tree, tree.root(), expected);
    std::vector<std::uint32_t> walked;
    for (std::uint32_t page = 0;
         walked.size() <= expected.size() && tree.NextUnvisitedPage(page);) {
        walked.push_back(page);
        BW_FUZZ_CHECK(tree.SetVisited(page, true));
    }
    BW_FUZZ_CHECK(walked == expected);
}

void CheckMapWalk(SiteTree& tree) {
    tree.ClearVisited();
    std::vector<std::uint32_t> expected;
    MapPages(tree, tree.root(), expected);
    std::vector<std::uint32_t> walked;
    for (std::uint32_t page = 0; walked.size() <= expected.size() && tree.NextMapPage(page);) {
        walked.push_back(page);
        BW_FUZZ_CHECK(tree.SetVisited(page, true));
    }
    BW_FUZZ_CHECK(walked == expected);
}

// A page named by the server is reached and in the map, and so is its parent; a new page
// from a link waits unreached outside the map.
void CheckFiledPage(const SiteTree& tree, std::uint32_t index, AddressOrigin origin,
                    AddressResult result) {
    BW_FUZZ_CHECK(tree.Contains(index) && IsPage(tree, index));
    const TreeItem& item = tree.item(index);
    if (origin == AddressOrigin::FROM_SERVER) {
        BW_FUZZ_CHECK(item.page.state() == PageState::REACHED && item.inMap == 1);
        const TreeItem& parent = tree.item(item.parent);
        BW_FUZZ_CHECK(parent.page.state() == PageState::REACHED && parent.inMap == 1);
    } else if (result == AddressResult::NEW_PAGE) {
        BW_FUZZ_CHECK(item.page.state() == PageState::UNREACHED && item.inMap == 0);
    }
}

void FileLines(SiteTree& tree, std::string_view input) {
    std::size_t filed = 0;
    for (std::string_view line : fuzz::SplitLines(input)) {
        if (++filed > MAX_LINES) return;
        AddressOrigin origin = AddressOrigin::FROM_LINK;
        if (line.starts_with('!')) {
            origin = AddressOrigin::FROM_SERVER;
            line.remove_prefix(1);
        }
        std::u16string address = fuzz::WideText(line);
        if (address.find(u"//") == std::u16string::npos)
            address = u"http://" + std::u16string(HOST) + u"/" + address;
        const FilingResult filing = tree.AddAddress(address, origin);
        if (filing.filed()) {
            const bool page =
                filing.kind == AddressResult::NEW_PAGE || filing.kind == AddressResult::KNOWN_PAGE;
            BW_FUZZ_CHECK(page == (filing.page != 0));
            if (page) CheckFiledPage(tree, filing.page, origin, filing.kind);
        } else {
            BW_FUZZ_CHECK(filing.page == 0 && filing.text.empty());
        }
    }
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::SiteTree tree;
    BW_FUZZ_CHECK(tree.CreateSite(bw::HOST, false));
    bw::FileLines(tree, bw::fuzz::AsBytes(data, size));
    bw::CheckStructure(tree);
    bw::CheckRefiling(tree);
    bw::CheckUnvisitedWalk(tree);
    bw::CheckMapWalk(tree);
    tree.Sort();
    bw::CheckStructure(tree);
    bw::CheckUnvisitedWalk(tree);
    bw::CheckMapWalk(tree);
    return 0;
}
