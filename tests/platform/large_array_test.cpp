// Large arrays: values survive growth across the size where blocks move to huge pages, copies
// and moves keep them, blocks of every size are whole and aligned, and a size that cannot be
// rounded fails as memory running out does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/large_array.h"

namespace {

TEST(LargeArray, ValuesSurviveGrowthCopiesAndMoves) {
    LargeVector<double> values;
    for (int i = 0; i < 3000000; ++i) {
        values.push_back(i * 0.5);  // crosses the 4 MiB boundary on the way
        if (i == 100 || i == 600000) {
            const auto address = reinterpret_cast<uintptr_t>(values.data());
            EXPECT_EQ(address % 16, 0u);
        }
    }
    LargeVector<double> copy = values;
    LargeVector<double> moved = std::move(values);
    ASSERT_EQ(copy.size(), 3000000u);
    ASSERT_EQ(moved.size(), 3000000u);
    for (size_t i = 0; i < copy.size(); i += 9973) {
        EXPECT_EQ(copy[i], static_cast<double>(i) * 0.5);
        EXPECT_EQ(moved[i], static_cast<double>(i) * 0.5);
    }
    copy.resize(10);
    copy.shrink_to_fit();  // back to a small block
    EXPECT_EQ(copy[9], 4.5);
}

// Where a block lies is the allocator's choice; that every byte of it is there, aligned for
// any type, on both sides of the size where blocks change kind, is the promise.
TEST(LargeArray, BlocksOnBothSidesOfTheLargeSizeAreWholeAndAligned) {
    for (size_t bytes :
         {(size_t(4) << 20) - 1, size_t(4) << 20, (size_t(4) << 20) + 1, size_t(100) << 20}) {
        auto* block = static_cast<unsigned char*>(Large_Allocate(bytes));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
        block[0] = 1;
        block[bytes - 1] = 2;
        EXPECT_EQ(block[0] + block[bytes - 1], 3) << bytes;
        Large_Free(block, bytes);
    }
}

// (Sizes the allocator could try are left out: under the address sanitizer a request that
// large stops the program instead of failing.)
TEST(LargeArray, ASizeThatCannotBeRoundedThrowsBadAlloc) {
    EXPECT_THROW(Large_Allocate(static_cast<size_t>(-1) - 5), std::bad_alloc);
    LargeArrayAllocator<double> allocator;
    EXPECT_THROW(allocator.allocate(static_cast<size_t>(-1) / 4), std::bad_alloc);
}

}  // namespace
