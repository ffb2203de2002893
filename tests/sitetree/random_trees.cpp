#include "random_trees.h"

#include <vector>

#include <gtest/gtest.h>

namespace bw::test {
namespace {

// Names that collide under CompareNames in several ways (case, '@'/'`', '-' vs '_').
const char16_t* const NAMES[] = {u"a",    u"A",   u"b",   u"B1", u"x-1",   u"x_1",  u"x1", u"Docs",
                                 u"docs", u"@at", u"`at", u"z",  u"rel.2", u"Zeta", u"m",  u"img"};
const char16_t* const ENDINGS[] = {u".html", u".HTM", u".php", u".png", u"", u"/", u".Html"};

const char16_t* const PREFIXES[] = {u"page-", u"Page-", u"PAGE_", u"page-0", u"p"};

std::u16string Pick(std::mt19937& rng, int limit) {
    const int count = static_cast<int>(std::size(NAMES));
    std::uniform_int_distribution<int> pick(0, std::min(limit, count) - 1);
    return NAMES[pick(rng)];
}

std::u16string PickName(std::mt19937& rng, const RandomShape& shape, int extra) {
    if (shape.numberedNames == 0) return Pick(rng, shape.namesPerLevel + extra);
    std::u16string name =
        PREFIXES[std::uniform_int_distribution<std::size_t>(0, std::size(PREFIXES) - 1)(rng)];
    const std::string number =
        std::to_string(std::uniform_int_distribution<int>(0, shape.numberedNames - 1)(rng));
    return name + std::u16string(number.begin(), number.end());
}

}  // namespace

std::u16string RandomAddress(std::mt19937& rng, const RandomShape& shape) {
    std::u16string address = std::uniform_int_distribution<int>(0, 1)(rng) ? u"http://" : u"";
    address +=
        std::uniform_int_distribution<int>(0, 3)(rng) ? u"www.example.test" : u"WWW.Example.TEST";
    address += u'/';
    const int depth = std::uniform_int_distribution<int>(0, shape.maxDepth)(rng);
    for (int d = 0; d < depth; ++d) address += PickName(rng, shape, 0) + u"/";
    const auto ending = ENDINGS[std::uniform_int_distribution<int>(0, 6)(rng)];
    if (std::u16string_view(ending) != u"/") address += PickName(rng, shape, 4);
    address += ending;
    return address;
}

void FillRandomListing(std::mt19937& rng, SiteTree& tree, int entries, const RandomShape& shape) {
    struct Directory {
        std::uint32_t index;
        std::uint32_t lastAdded;
        int depth;
    };
    std::vector<Directory> directories{{tree.root(), 0, 0}};
    for (int i = 0; i < entries; ++i) {
        Directory& dir =
            directories[std::uniform_int_distribution<std::size_t>(0, directories.size() - 1)(rng)];
        const bool branch =
            dir.depth < shape.maxDepth && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
        std::u16string name = PickName(rng, shape, 4);
        if (!branch) name += u".html";
        std::uint32_t added = 0;
        ASSERT_TRUE(
            tree.AddItem({.name = name,
                          .parent = dir.index,
                          .after = dir.lastAdded,
                          .kind = branch ? ItemKind::BRANCH : ItemKind::PAGE,
                          .state = branch ? PageState::NONE : PageState::LISTED,
                          .image = branch ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED},
                         added));
        dir.lastAdded = added;
        const int depth = dir.depth;  // dir may move when the vector grows
        if (branch) directories.push_back({added, 0, depth + 1});
    }
}

}  // namespace bw::test
