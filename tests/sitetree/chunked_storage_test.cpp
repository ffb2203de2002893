// The big arrays of the tree across their move from heap chunks into huge-page blocks: slots
// keep their places and values while the array grows, new slots start value-initialised,
// and a lookup table that outgrows a huge page still finds every item.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/memory_advice.h"
#include "sitetree/chunked_array.h"
#include "sitetree/name_lookup.h"

namespace bw {
namespace {

// 4 KiB slots in chunks of 64: eight heap chunks, then eight chunks to a block.
struct Slot {
    std::uint32_t mark = 7;
    std::uint32_t filler[1023] = {};
};
constexpr std::uint32_t STEP = 64;
constexpr std::uint32_t SLOTS = 40 * STEP;  // eight heap chunks, then four blocks

TEST(ChunkedStorage, SlotsStayPutAndKeepValuesAcrossHeapAndBlocks) {
    const std::size_t hugeBefore = HugePageBlock::BytesInUse();
    for (int round = 0; round < 2; ++round) {  // the second after Clear
        ChunkedArray<Slot, STEP> array;
        std::vector<const Slot*> places;
        for (std::uint32_t i = 0; i < SLOTS; ++i) {
            array.Reserve(i);
            ASSERT_EQ(array[i].mark, 7U) << i;
            ASSERT_EQ(array[i].filler[1022], 0U) << i;
            array[i].mark = i;
            places.push_back(&array[i]);
        }
        EXPECT_EQ(array.capacity(), SLOTS);
        EXPECT_EQ(HugePageBlock::BytesInUse() - hugeBefore, 4 * HUGE_PAGE_BYTES);
        for (std::uint32_t i = 0; i < SLOTS; ++i) {
            ASSERT_EQ(&array[i], places[i]) << i;
            ASSERT_EQ(array[i].mark, i) << i;
        }
        array.Clear();
        EXPECT_EQ(array.capacity(), 0U);
        EXPECT_EQ(HugePageBlock::BytesInUse(), hugeBefore);
    }
}

TEST(ChunkedStorage, LookupTableOutgrowingAHugePageFindsEveryItem) {
    constexpr std::uint32_t ITEMS = 70'000;  // the table grows to 2^18 slots of 8 bytes
    NameLookup lookup;
    const auto hashOf = [](std::uint32_t index) { return index * 0x9E3779B1U; };
    for (std::uint32_t index = 1; index <= ITEMS; ++index) lookup.Insert(hashOf(index), index);
    for (std::uint32_t index = 1; index <= ITEMS; ++index) {
        ASSERT_EQ(lookup.HashOf(index), hashOf(index));
        ASSERT_EQ(lookup.Find(hashOf(index), [&](std::uint32_t found) { return found == index; }),
                  index);
    }
    EXPECT_EQ(lookup.FirstCandidate(hashOf(ITEMS + 1)), 0U);
    lookup.Clear();
    EXPECT_EQ(lookup.FirstCandidate(hashOf(1)), 0U);
}

}  // namespace
}  // namespace bw
