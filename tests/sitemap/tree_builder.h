#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "sitetree/site_tree.h"

namespace bw::test {

// Fills a SiteTree the way a listing crawl does: children appended in the order given.
class TreeBuilder {
  public:
    explicit TreeBuilder(SiteTree& tree, std::u16string_view siteName = u"www.example.test",
                         SiteScheme scheme = SiteScheme::HTTP);

    std::uint32_t Site() const { return tree.root(); }
    // A branch under parent, in the map.
    std::uint32_t Branch(std::uint32_t parent, std::u16string_view name);
    // A reached page under parent with the given map settings.
    std::uint32_t Page(std::uint32_t parent, std::u16string_view name, bool inMap = true,
                       ChangeFrequency frequency = ChangeFrequency::WEEKLY, float priority = 0.5f);

  private:
    std::uint32_t Add(std::uint32_t parent, std::u16string_view name, ItemKind kind, bool inMap);

    SiteTree& tree;
    std::unordered_map<std::uint32_t, std::uint32_t> lastChild;
};

}  // namespace bw::test
