#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "common/JobMemory.h"
#include "common/LargeMemory.h"

namespace tonkura {
namespace {

bool Aligned(const void* block, size_t alignment) { return reinterpret_cast<std::uintptr_t>(block) % alignment == 0; }

TEST(JobMemoryTest, BlocksAreAlignedApartAndTheLastOneIsTakenAgain) {
    CJobArena arena;
    void* first = arena.Allocate(24, 8);
    void* wide = arena.Allocate(100, 64);
    EXPECT_TRUE(Aligned(first, alignof(std::max_align_t)));
    EXPECT_TRUE(Aligned(wide, 64));
    EXPECT_GE(static_cast<std::byte*>(wide), static_cast<std::byte*>(first) + 24);
    EXPECT_TRUE(arena.Owns(first));
    EXPECT_TRUE(arena.Owns(wide));
    int outside = 0;
    EXPECT_FALSE(arena.Owns(&outside));
    EXPECT_FALSE(arena.Release(&outside, sizeof outside));

    // Released last-taken, a block's place serves the next one; an earlier one's does not.
    EXPECT_TRUE(arena.Release(wide, 100));
    EXPECT_EQ(arena.Allocate(100, 64), wide);
    EXPECT_TRUE(arena.Release(first, 24));
    EXPECT_NE(arena.Allocate(24, 8), first);
}

TEST(JobMemoryTest, AResetKeepsTheMemoryInOneChunkThatFitsTheLastJob) {
    CJobArena arena;
    constexpr size_t kBlock = size_t{768} << 10;
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(arena.Allocate(kBlock, 16));  // beyond the first chunk
    const size_t grown = arena.Reserved();
    ASSERT_GE(grown, 6 * kBlock);
    arena.Reset();
    EXPECT_EQ(arena.Reserved(), grown);
    void* again = arena.Allocate(kBlock, 16);
    for (int i = 1; i < 6; ++i) (void)arena.Allocate(kBlock, 16);
    EXPECT_EQ(arena.Reserved(), grown);  // the same job fits without growing
    EXPECT_TRUE(arena.Owns(again));
}

TEST(JobMemoryTest, AScopeLendsItsThreadAnArenaThatTheNextJobReuses) {
    EXPECT_EQ(CurrentJobArena(), nullptr);
    const void* firstBlock = nullptr;
    {
        const CJobMemoryScope scope;
        CJobArena* arena = CurrentJobArena();
        ASSERT_NE(arena, nullptr);
        {
            const CJobMemoryScope inner;  // keeps the outer arena
            EXPECT_EQ(CurrentJobArena(), arena);
        }
        EXPECT_EQ(CurrentJobArena(), arena);
        JobVector<int> table(1000, 7);
        EXPECT_TRUE(arena->Owns(table.data()));
        void* large = AllocateLarge(4096);
        EXPECT_TRUE(arena->Owns(large));
        FreeLarge(large, 4096);
        firstBlock = table.data();
    }
    EXPECT_EQ(CurrentJobArena(), nullptr);
    // Outside a scope the allocators use the ordinary heap.
    JobVector<int> plain(10, 1);
    EXPECT_EQ(plain[9], 1);

    // A job on another thread gets the same memory back: its first table lands where the
    // last job's did.
    const void* nextBlock = nullptr;
    std::thread([&] {
        const CJobMemoryScope scope;
        JobVector<int> table(1000, 7);
        nextBlock = table.data();
    }).join();
    EXPECT_EQ(nextBlock, firstBlock);
}

}  // namespace
}  // namespace tonkura
