#pragma once

// A plain copy of a SiteTree's links and flags, on which the tests run the step-by-step
// algorithms that the model's indexes must agree with.

#include <cstdint>
#include <string>
#include <vector>

#include "sitetree/site_tree.h"

namespace bw::test {

struct PlainItem {
    std::u16string name;
    ItemKind kind = ItemKind::PAGE;
    PageState state = PageState::NONE;
    std::uint32_t parent = 0;
    std::uint32_t firstChild = 0;
    std::uint8_t hasChildren = 0;
    std::uint32_t prevSibling = 0;
    std::uint32_t nextSibling = 0;
    std::uint8_t hasNextSibling = 0;
    std::uint8_t visited = 0;
    std::uint8_t inMap = 0;
    std::uint8_t mark = 0;
    ItemImage image = ItemImage::IMAGE_SITE;

    bool operator==(const PlainItem&) const = default;
};

struct PlainTree {
    std::vector<PlainItem> items;  // items[0] unused; indexes from 1
    std::u16string siteName;
    std::uint32_t root = 0;
    std::uint32_t pageCount = 0;

    PlainItem& operator[](std::uint32_t index) { return items[index]; }
    const PlainItem& operator[](std::uint32_t index) const { return items[index]; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(items.size()) - 1; }

    bool operator==(const PlainTree&) const = default;
};

PlainTree Snapshot(const SiteTree& tree);

// Children of `parent` in sibling order, following the links.
std::vector<std::uint32_t> ChildrenOf(const PlainTree& tree, std::uint32_t parent);

}  // namespace bw::test
