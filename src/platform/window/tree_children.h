#pragma once
// Internal: the children of one tree node in sibling order, kept in blocks of a few hundred
// so that inserting or removing anywhere, and finding a child's row or the child at a row,
// cost O(block size + number of blocks) instead of O(number of children).

#include <cstddef>
#include <memory>
#include <vector>

namespace bw {

template <typename Item>
class TreeChildren {
  public:
    // Where an item sits; the item keeps this for its sequence.
    struct Place {
        void* block = nullptr;
        std::size_t index = 0;  // within the block
    };

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    Item* at(std::size_t row) const {
        RefreshStarts();
        std::size_t low = 0;
        std::size_t high = blocks.size();
        while (high - low > 1) {
            std::size_t middle = (low + high) / 2;
            if (blocks[middle]->start <= row) {
                low = middle;
            } else {
                high = middle;
            }
        }
        const Block& block = *blocks[low];
        return block.items[row - block.start];
    }

    std::size_t RowOf(const Place& place) const {
        RefreshStarts();
        return static_cast<const Block*>(place.block)->start + place.index;
    }

    // Inserts item at row (0..size()); places(item) must answer the item's Place.
    template <typename PlaceOf>
    void Insert(std::size_t row, Item* item, PlaceOf places) {
        if (blocks.empty()) blocks.push_back(std::make_unique<Block>());
        RefreshStarts();
        std::size_t blockIndex = BlockForInsert(row);
        Block& block = *blocks[blockIndex];
        std::size_t at = row - block.start;
        block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(at), item);
        ++count;
        Renumber(block, at, places);
        if (block.items.size() > 2 * BLOCK_SIZE) Split(blockIndex, places);
        MarkStartsFrom(blockIndex + 1);
    }

    template <typename PlaceOf>
    void Erase(const Place& place, PlaceOf places) {
        auto* block = static_cast<Block*>(place.block);
        block->items.erase(block->items.begin() + static_cast<std::ptrdiff_t>(place.index));
        --count;
        Renumber(*block, place.index, places);
        std::size_t blockIndex = IndexOf(block);
        if (block->items.empty()) {
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(blockIndex));
        }
        MarkStartsFrom(blockIndex);
    }

    void Clear() {
        blocks.clear();
        count = 0;
        startsValidUpTo = 0;
    }

    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const auto& block : blocks) {
            for (Item* item : block->items) visit(item);
        }
    }

  private:
    static constexpr std::size_t BLOCK_SIZE = 256;

    struct Block {
        std::vector<Item*> items;
        std::size_t start = 0;  // row of items[0], valid below startsValidUpTo
    };

    void RefreshStarts() const {
        if (startsValidUpTo >= blocks.size()) return;
        std::size_t start = 0;
        if (startsValidUpTo > 0) {
            const Block& previous = *blocks[startsValidUpTo - 1];
            start = previous.start + previous.items.size();
        }
        for (std::size_t i = startsValidUpTo; i < blocks.size(); ++i) {
            blocks[i]->start = start;
            start += blocks[i]->items.size();
        }
        startsValidUpTo = blocks.size();
    }

    void MarkStartsFrom(std::size_t blockIndex) {
        startsValidUpTo = std::min(startsValidUpTo, blockIndex);
    }

    // The block that takes a new item at row: the one holding row, or the last at the end.
    std::size_t BlockForInsert(std::size_t row) const {
        if (row >= count) return blocks.size() - 1;
        std::size_t low = 0;
        std::size_t high = blocks.size();
        while (high - low > 1) {
            std::size_t middle = (low + high) / 2;
            if (blocks[middle]->start <= row) {
                low = middle;
            } else {
                high = middle;
            }
        }
        return low;
    }

    std::size_t IndexOf(const Block* block) const {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].get() == block) return i;
        }
        return blocks.size();
    }

    template <typename PlaceOf>
    static void Renumber(Block& block, std::size_t from, PlaceOf places) {
        for (std::size_t i = from; i < block.items.size(); ++i) {
            Place& place = places(block.items[i]);
            place.block = &block;
            place.index = i;
        }
    }

    template <typename PlaceOf>
    void Split(std::size_t blockIndex, PlaceOf places) {
        Block& full = *blocks[blockIndex];
        auto second = std::make_unique<Block>();
        auto half = static_cast<std::ptrdiff_t>(full.items.size() / 2);
        second->items.assign(full.items.begin() + half, full.items.end());
        full.items.erase(full.items.begin() + half, full.items.end());
        Renumber(*second, 0, places);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(blockIndex) + 1,
                      std::move(second));
    }

    std::vector<std::unique_ptr<Block>> blocks;
    std::size_t count = 0;
    mutable std::size_t startsValidUpTo = 0;
};

}  // namespace bw
