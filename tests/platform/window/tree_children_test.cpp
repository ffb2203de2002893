// The blocked sibling sequence of the tree control against a plain vector, through enough
// random insertions and removals to split and empty many blocks.

#include "platform/window/tree_children.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct Item {
    int id = 0;
    TreeChildren<Item>::Place place;
};

TreeChildren<Item>::Place& PlaceOf(Item* item) { return item->place; }

void ExpectSame(const TreeChildren<Item>& children, const std::vector<Item*>& oracle) {
    ASSERT_EQ(children.size(), oracle.size());
    for (std::size_t row = 0; row < oracle.size(); ++row) {
        ASSERT_EQ(children.at(row), oracle[row]) << "row " << row;
        ASSERT_EQ(children.RowOf(oracle[row]->place), row) << "row " << row;
    }
}

TEST(TreeChildren, RowsAndItemsMatchAVectorThroughRandomInsertsAndRemovals) {
    std::mt19937 random(20261221);
    std::vector<std::unique_ptr<Item>> storage;
    std::vector<Item*> oracle;
    TreeChildren<Item> children;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 1500; ++i) {
            storage.push_back(std::make_unique<Item>());
            Item* item = storage.back().get();
            item->id = static_cast<int>(storage.size());
            // Mostly random places, some at either end.
            std::size_t row = std::uniform_int_distribution<std::size_t>(0, oracle.size())(random);
            if (i % 7 == 0) row = oracle.size();
            if (i % 11 == 0) row = 0;
            children.Insert(row, item, PlaceOf);
            oracle.insert(oracle.begin() + static_cast<std::ptrdiff_t>(row), item);
        }
        ExpectSame(children, oracle);
        for (int i = 0; i < 900; ++i) {
            std::size_t row =
                std::uniform_int_distribution<std::size_t>(0, oracle.size() - 1)(random);
            children.Erase(oracle[row]->place, PlaceOf);
            oracle.erase(oracle.begin() + static_cast<std::ptrdiff_t>(row));
        }
        ExpectSame(children, oracle);
    }
    while (!oracle.empty()) {
        children.Erase(oracle.front()->place, PlaceOf);
        oracle.erase(oracle.begin());
    }
    EXPECT_TRUE(children.empty());
    storage.push_back(std::make_unique<Item>());
    children.Insert(0, storage.back().get(), PlaceOf);
    EXPECT_EQ(children.at(0), storage.back().get()) << "usable again once emptied";
}

}  // namespace
}  // namespace bw
