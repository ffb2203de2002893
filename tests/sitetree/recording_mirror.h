#pragma once

// A TreeMirror that keeps the notifications it receives and a node count of its own, so a
// test can check what the view was told and make the count check fail on purpose.

#include <cstdint>
#include <vector>

#include "sitetree/site_tree.h"

namespace bw::test {

struct MirrorEvent {
    enum class Kind { INSERTED, IMAGES, CHECK, CLEARED };
    Kind kind;
    std::uint32_t index;
    std::uint8_t inMap;  // the item's inMap when it was reported
    ItemImage image;

    bool operator==(const MirrorEvent&) const = default;
};

class RecordingMirror : public TreeMirror {
  public:
    static constexpr MirrorNode NODE_BASE = 1000;

    bool NodeInserted(SiteTree& tree, std::uint32_t index) override {
        const TreeItem& item = tree.item(index);
        // The view can only place a node whose parent and previous sibling it already shows.
        if (item.parent != 0 && tree.item(item.parent).node == 0) misplaced = true;
        if (item.prevSibling != 0 && tree.item(item.prevSibling).node == 0) misplaced = true;
        (void)tree.SetNode(index, NODE_BASE + index);
        ++nodes;
        events.push_back({MirrorEvent::Kind::INSERTED, index, item.inMap, item.image});
        return nodes + extraNodes == tree.count();
    }
    void ImagesChanged(const SiteTree& tree, std::uint32_t index) override {
        events.push_back(
            {MirrorEvent::Kind::IMAGES, index, tree.item(index).inMap, tree.item(index).image});
    }
    void CheckChanged(const SiteTree& tree, std::uint32_t index) override {
        events.push_back(
            {MirrorEvent::Kind::CHECK, index, tree.item(index).inMap, tree.item(index).image});
    }
    void Cleared() override {
        nodes = 0;
        events.push_back({MirrorEvent::Kind::CLEARED, 0, 0, ItemImage::IMAGE_SITE});
    }

    std::vector<MirrorEvent> events;
    std::uint32_t nodes = 0;
    std::uint32_t extraNodes = 0;  // nodes the model does not know, to fail the count check
    bool misplaced = false;
};

}  // namespace bw::test
