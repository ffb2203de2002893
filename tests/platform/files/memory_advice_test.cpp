// Huge-page blocks: whole huge pages on a huge-page boundary, zero-filled, counted while
// held and handed on by a move.

#include "platform/files/memory_advice.h"

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(HugePageBlock, HoldsZeroedAlignedWholeHugePagesCountedWhileHeld) {
    const std::size_t before = HugePageBlock::BytesInUse();
    struct Case {
        std::size_t asked;
        std::size_t size;
    };
    for (const Case& c : {Case{1, HUGE_PAGE_BYTES}, Case{HUGE_PAGE_BYTES, HUGE_PAGE_BYTES},
                          Case{HUGE_PAGE_BYTES + 1, 2 * HUGE_PAGE_BYTES}}) {
        HugePageBlock block;
        ASSERT_TRUE(block.Allocate(c.asked));
        EXPECT_EQ(block.size(), c.size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % HUGE_PAGE_BYTES, 0U);
        const auto* bytes = static_cast<const unsigned char*>(block.data());
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[c.size - 1], 0);
        EXPECT_EQ(HugePageBlock::BytesInUse() - before, c.size);
    }
    EXPECT_EQ(HugePageBlock::BytesInUse(), before);
}

TEST(HugePageBlock, MoveHandsTheBlockOnAndFreesTheOneReplaced) {
    const std::size_t before = HugePageBlock::BytesInUse();
    HugePageBlock first;
    ASSERT_TRUE(first.Allocate());
    static_cast<char*>(first.data())[5] = 'x';
    HugePageBlock second;
    ASSERT_TRUE(second.Allocate(2 * HUGE_PAGE_BYTES));
    second = std::move(first);
    EXPECT_EQ(first.data(), nullptr);
    EXPECT_EQ(second.size(), HUGE_PAGE_BYTES);
    EXPECT_EQ(static_cast<char*>(second.data())[5], 'x');
    EXPECT_EQ(HugePageBlock::BytesInUse() - before, HUGE_PAGE_BYTES);
    HugePageBlock third(std::move(second));
    EXPECT_EQ(second.size(), 0U);
    EXPECT_EQ(HugePageBlock::BytesInUse() - before, HUGE_PAGE_BYTES);
}

}  // namespace
}  // namespace bw
