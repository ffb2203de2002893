#include "tree_builder.h"

#include <stdexcept>

namespace bw::test {

TreeBuilder::TreeBuilder(SiteTree& tree, std::u16string_view siteName) : tree(tree) {
    if (!tree.CreateSite(siteName, false)) {
        throw std::runtime_error("CreateSite failed");
    }
}

std::uint32_t TreeBuilder::Add(std::uint32_t parent, std::u16string_view name, ItemKind kind,
                               bool inMap) {
    const ItemImage image =
        kind == ItemKind::PAGE ? ItemImage::IMAGE_PAGE_REACHED : ItemImage::IMAGE_BRANCH;
    const PageState state = kind == ItemKind::PAGE ? PageState::REACHED : PageState::NONE;
    std::uint32_t index = 0;
    if (!tree.AddItem({.name = name,
                       .parent = parent,
                       .after = lastChild[parent],
                       .kind = kind,
                       .state = state,
                       .image = image,
                       .inMap = static_cast<std::uint8_t>(inMap ? 1 : 0)},
                      index)) {
        throw std::runtime_error("AddItem failed");
    }
    lastChild[parent] = index;
    return index;
}

std::uint32_t TreeBuilder::Branch(std::uint32_t parent, std::u16string_view name) {
    return Add(parent, name, ItemKind::BRANCH, true);
}

std::uint32_t TreeBuilder::Page(std::uint32_t parent, std::u16string_view name, bool inMap,
                                ChangeFrequency frequency, float priority) {
    const std::uint32_t index = Add(parent, name, ItemKind::PAGE, inMap);
    tree.page(index).changeFrequency = frequency;
    tree.page(index).priority = priority;
    return index;
}

}  // namespace bw::test
