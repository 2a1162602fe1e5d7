// The first-fit pool over small arenas: byte accounting, splitting, merging and
// exhaustion, checked against the exact free list after each step.
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <vector>

using Quorvane::PoolAllocator;
using FreeList = std::vector<PoolAllocator::FreeBlockInfo>;

namespace {

// A 64-aligned arena, so that offsets and alignments are predictable.
struct Arena {
    // The memory is over-aligned, so the pool has nothing to round off at the front and its base
    // equals mpMemory. Offsets measured here therefore match the offsets the free list reports.
    explicit Arena(uint64_t bytes) : mnBytes(bytes), mpMemory(new (std::align_val_t(64)) uint8_t[bytes]) {
        mPool.Init(mpMemory, bytes);
    }
    // Memory from the aligned form of new must go back through the delete that takes the same
    // alignment.
    ~Arena() { ::operator delete[](mpMemory, std::align_val_t(64)); }
    uint64_t Offset(const void* p) const { return static_cast<uint64_t>(static_cast<const uint8_t*>(p) - mpMemory); }

    uint64_t mnBytes;
    uint8_t* mpMemory;
    PoolAllocator mPool;
};

// Checks what must hold after every operation: ascending, never adjacent, in the
// arena, and adding up to the free byte count.
void ExpectListInvariants(const PoolAllocator& pool) {
    // GetFreeList is read once, so every check below looks at the same state of the list.
    const FreeList list = pool.GetFreeList();
    uint64_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        total += list[i].mnSize;
        // A remainder under 32 bytes is given away with the block instead of being listed, so no
        // smaller free block may appear.
        EXPECT_GE(list[i].mnSize, 32u);
        EXPECT_EQ(list[i].mnOffset % 16, 0u);
        EXPECT_LE(list[i].mnOffset + list[i].mnSize, pool.GetArenaSize());
        // The comparison is strict on purpose: equality would mean that two free blocks touch,
        // which a release should have merged into one.
        if (i > 0) {
            EXPECT_GT(list[i].mnOffset, list[i - 1].mnOffset + list[i - 1].mnSize) << "blocks " << i;
        }
    }
    EXPECT_EQ(total, pool.GetFreeBytes());
}

} // namespace

TEST(PoolAllocator, StartsAsOneFreeBlockCoveringTheArena) {
    Arena arena(1024);
    // The extra parentheses around the FreeList keep the preprocessor from splitting the braced
    // list at its commas into several macro arguments.
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 1024}}));
    EXPECT_EQ(arena.mPool.GetFreeBytes(), 1024u);
}

TEST(PoolAllocator, ZeroBytesReturnsNullAndLeavesTheListUnchanged) {
    Arena arena(1024);
    EXPECT_EQ(arena.mPool.Alloc(0, 16), nullptr);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 1024}}));
    // Releasing null must be a no-op, since null is what a zero-byte request hands back.
    arena.mPool.Free(nullptr);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 1024}}));
}

TEST(PoolAllocator, RequestsConsumeRoundedSizePlusSixteenBytes) {
    struct Case {
        uint64_t mnRequest;
        uint64_t mnConsumed;
    };
    // A request is rounded up to a multiple of 16 and 16 bytes are added in front for the header.
    // 17 becomes 32 + 16 = 48, and 100 becomes 112 + 16 = 128.
    const Case cases[] = {{1, 32}, {8, 32}, {15, 32}, {16, 32}, {17, 48}, {32, 48}, {33, 64}, {100, 128}, {256, 272}};
    for (const Case& c : cases) {
        Arena arena(1024);
        void* p = arena.mPool.Alloc(c.mnRequest, 16);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(arena.Offset(p), 16u) << "request " << c.mnRequest;
        EXPECT_EQ(PoolAllocator::GetBlockSize(p), c.mnConsumed) << "request " << c.mnRequest;
        EXPECT_EQ(arena.mPool.GetFreeBytes(), 1024 - c.mnConsumed) << "request " << c.mnRequest;
        EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{c.mnConsumed, 1024 - c.mnConsumed}}));
        // The header word: size x 64 + padding - 1.
        EXPECT_EQ(PoolAllocator::GetHeader(p), c.mnConsumed * 64 + 15);
        // Releasing the only block must join it with the remainder behind it, whatever size was
        // split off.
        arena.mPool.Free(p);
        EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 1024}}));
    }
}

TEST(PoolAllocator, AlignmentsUpTo64AreHonouredAndRecordedInTheHeader) {
    struct Case {
        // Zero means that nothing is allocated first, so the block under test starts at offset 0.
        uint64_t mnFirstRequest; // placed before, to move the second block's start
        uint64_t mnAlign;
        uint64_t mnExpectedOffset;
        uint64_t mnExpectedPadding;
    };
    // The padding runs from the block's start to the caller's pointer and must leave room for the
    // header. In the last row the first block takes 48 + 16 = 64 bytes. The second then starts at
    // 64, which is already aligned but has no room in front, so the pointer moves on to 128 and
    // the padding is 64.
    const Case cases[] = {
        {0, 1, 16, 16},   {0, 16, 16, 16},  {0, 32, 32, 32},  {0, 64, 64, 64},
        {16, 32, 64, 32}, {16, 64, 64, 32}, {32, 64, 64, 16}, {48, 64, 128, 64},
    };
    for (const Case& c : cases) {
        Arena arena(1024);
        if (c.mnFirstRequest != 0) arena.mPool.Alloc(c.mnFirstRequest, 16);
        const uint64_t freeBefore = arena.mPool.GetFreeBytes();
        void* p = arena.mPool.Alloc(40, c.mnAlign);
        EXPECT_EQ(arena.Offset(p), c.mnExpectedOffset) << "align " << c.mnAlign << " after " << c.mnFirstRequest;
        // Alignments below 16 are raised to 16, so even the row that asks for 1 is checked against
        // 16.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % std::max<uint64_t>(c.mnAlign, 16), 0u);
        EXPECT_EQ(PoolAllocator::GetPadding(p), c.mnExpectedPadding);
        // The 40 requested bytes round up to 48, and the padding comes on top of that.
        EXPECT_EQ(freeBefore - arena.mPool.GetFreeBytes(), c.mnExpectedPadding + 48);
        ExpectListInvariants(arena.mPool);
    }
}

TEST(PoolAllocator, RejectsRequestsTheHeaderCannotRecord) {
    Arena arena(1024);
    EXPECT_THROW(arena.mPool.Alloc(PoolAllocator::kMaxRequest + 1, 16), std::bad_alloc);
    EXPECT_THROW(arena.mPool.Alloc(uint64_t(64) << 20, 16), std::bad_alloc);
    // Rounding this size up to a multiple of 16 would wrap round to a tiny number that fits the
    // arena, so it has to be refused by its original value.
    EXPECT_THROW(arena.mPool.Alloc(UINT64_MAX, 16), std::bad_alloc);
    // The header keeps padding - 1 below the size, which is multiplied by 64, so padding can be 64
    // at most. An alignment of 128 could need more.
    EXPECT_THROW(arena.mPool.Alloc(16, 128), std::bad_alloc);
    // A refused request must leave the list exactly as it was.
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 1024}}));
}

TEST(PoolAllocator, SplitsOffRemainderOf32Bytes) {
    Arena arena(256);
    void* p = arena.mPool.Alloc(208, 16); // needs 224 of 256
    // The 32 bytes left over are just enough to form a free block, so the block keeps only the 224
    // it needs.
    EXPECT_EQ(PoolAllocator::GetBlockSize(p), 224u);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{224, 32}}));
}

TEST(PoolAllocator, HandsOutWholeBlockWhenOnly16BytesWouldRemain) {
    Arena arena(256);
    void* p = arena.mPool.Alloc(224, 16); // needs 240 of 256
    // The 16 bytes left over are too few for a free block. They go to the caller's block and are
    // counted in its recorded size, which is how the release below gets all 256 back.
    EXPECT_EQ(PoolAllocator::GetBlockSize(p), 256u);
    EXPECT_TRUE(arena.mPool.GetFreeList().empty());
    EXPECT_EQ(arena.mPool.GetFreeBytes(), 0u);
    arena.mPool.Free(p);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 256}}));
}

TEST(PoolAllocator, WholeArenaThenBadAllocThenFreeLeavesOneBlock) {
    Arena arena(256);
    void* p = arena.mPool.Alloc(240, 16);
    EXPECT_TRUE(arena.mPool.GetFreeList().empty());
    // With an empty free list even the smallest request has to throw rather than return null.
    EXPECT_THROW(arena.mPool.Alloc(1, 16), std::bad_alloc);
    arena.mPool.Free(p);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 256}}));
}

TEST(PoolAllocator, ThrowsWhenNoFreeBlockFits) {
    Arena arena(256);
    void* a = arena.mPool.Alloc(16, 16); // 0..32
    arena.mPool.Alloc(16, 16);           // 32..64
    arena.mPool.Free(a);                 // hole of 32 at 0, tail of 192 at 64
    // The request needs 208 + 16 = 224 bytes. The two free blocks add up to exactly 224, but
    // neither is that large alone, and a block can't span both.
    EXPECT_THROW(arena.mPool.Alloc(200, 16), std::bad_alloc);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 32}, {64, 192}}));
}

TEST(PoolAllocator, TakesTheLowestBlockThatFits) {
    Arena arena(1024);
    std::vector<void*> blocks;
    for (uint64_t size : {16, 48, 16, 96, 16}) blocks.push_back(arena.mPool.Alloc(size, 16));
    // Blocks: 0..32, 32..96, 96..128, 128..240, 240..272; tail 272..1024.
    arena.mPool.Free(blocks[1]);
    // The blocks between the two holes stay allocated, so the holes can't merge with each other or
    // with the tail.
    arena.mPool.Free(blocks[3]);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{32, 64}, {128, 112}, {272, 752}}));
    // This needs 96 bytes, so the 64-byte hole is passed over and the 112-byte hole at 128 is
    // used. Only 16 bytes would remain there, so the whole hole goes and it vanishes from the
    // list.
    EXPECT_EQ(arena.Offset(arena.mPool.Alloc(80, 16)), 144u); // too big for the first hole
    // The search starts again from the lowest block. The request takes 32 of the 64 bytes at
    // offset 32 and leaves 64..96 free.
    EXPECT_EQ(arena.Offset(arena.mPool.Alloc(1, 16)), 48u);   // first hole, split
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{64, 32}, {272, 752}}));
}

// Allocates blocks of the given sizes in order, frees some of them in the given order,
// and compares the free list.
struct MergeCase {
    const char* mName;
    std::vector<uint64_t> mSizes;
    // Indexes into mSizes; blocks not named here stay allocated.
    std::vector<int> mFreeOrder;
    FreeList mExpected;
};

TEST(PoolAllocator, MergesFreedBlocksWithTheirNeighbours) {
    // Every request below is 16 bytes, so block i covers 32i .. 32i + 32 of a 256-byte
    // arena, and the untouched tail starts at 32 x count.
    const std::vector<uint64_t> four = {16, 16, 16, 16};
    // In the row that restores one block, block 3 joins the tail to give 96..256, blocks 1 and 0
    // form 0..64, and block 2 at 64..96 then closes the gap. In the last row eight blocks of 32
    // fill the arena, so the list is empty before the release.
    const MergeCase cases[] = {
        {"between two free blocks merges all three", four, {0, 2, 1}, {{0, 96}, {128, 128}}},
        {"below all, adjacent to the head, joins it", four, {1, 0}, {{0, 64}, {128, 128}}},
        {"below all, apart from the head, becomes the head", four, {2, 0}, {{0, 32}, {64, 32}, {128, 128}}},
        {"after a free block only, joins its predecessor", four, {0, 1}, {{0, 64}, {128, 128}}},
        {"before a free block, apart from its predecessor, absorbs the successor", four, {0, 3, 2}, {{0, 32}, {64, 192}}},
        {"next to the tail, joins the tail", four, {3}, {{96, 160}}},
        {"apart from both, is linked between them", four, {0, 2}, {{0, 32}, {64, 32}, {128, 128}}},
        {"last of all freed restores one block", four, {3, 1, 0, 2}, {{0, 256}}},
        {"empty list: the freed block is the only one", {16, 16, 16, 16, 16, 16, 16, 16}, {3}, {{96, 32}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.mName);
        Arena arena(256);
        std::vector<void*> blocks;
        for (uint64_t size : c.mSizes) blocks.push_back(arena.mPool.Alloc(size, 16));
        for (int index : c.mFreeOrder) {
            arena.mPool.Free(blocks[index]);
            // Checked after each release, because a broken intermediate list could be hidden by a
            // later merge.
            ExpectListInvariants(arena.mPool);
        }
        EXPECT_EQ(arena.mPool.GetFreeList(), c.mExpected);
    }
}

TEST(PoolAllocator, FreeingThreeBlocksInAnyOrderRestoresTheWholeArena) {
    // next_permutation visits all six orders only when it starts from the sorted one.
    std::vector<int> order = {0, 1, 2};
    do {
        Arena arena(512);
        // The blocks differ in size, 48, 128 and 32 bytes, and cover 0..208 without gaps, so each
        // release order meets different neighbours.
        void* blocks[3] = {arena.mPool.Alloc(20, 16), arena.mPool.Alloc(100, 16), arena.mPool.Alloc(1, 16)};
        for (int index : order) arena.mPool.Free(blocks[index]);
        EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, 512}}))
            << "order " << order[0] << order[1] << order[2];
    } while (std::next_permutation(order.begin(), order.end()));
}

namespace {

// The allocation rules written out plainly over a vector of (offset, size): a linear
// first-fit walk and a linear merge, with no index. The pool must choose the same
// blocks and end with the same list.
class ReferencePool {
public:
    explicit ReferencePool(uint64_t bytes) : mFree{{0, bytes}} {}

    // Offset of the caller's pointer, or -1 when nothing fits.
    int64_t Alloc(uint64_t size, uint64_t align) {
        // Sizes from 1 to 16 all end up as 16; 17 becomes 32.
        size = std::max<uint64_t>(size, 8);
        size = (size + 15) / 16 * 16;
        align = std::max<uint64_t>(align, 16);
        for (size_t i = 0; i < mFree.size(); ++i) {
            const uint64_t start = mFree[i].mnOffset;
            // At least 4 bytes are kept in front of the caller's pointer before aligning up. With
            // start 32 and align 64 this gives (32 + 4 + 63) / 64 * 64 = 64, so 32 bytes of
            // padding.
            const uint64_t user = (start + 4 + align - 1) / align * align;
            uint64_t need = user - start + size;
            if (mFree[i].mnSize < need) continue;
            // Block sizes and needs are multiples of 16, so this catches remainders of 0 and 16,
            // while 32 and more are split off.
            if (mFree[i].mnSize - need <= 23) {
                need = mFree[i].mnSize;
                mFree.erase(mFree.begin() + static_cast<long>(i));
            } else {
                // The remainder takes over the slot of the block it came from, which keeps the
                // list in ascending order without sorting.
                mFree[i] = {start + need, mFree[i].mnSize - need};
            }
            // Keyed by the caller's offset, the only thing Free is given; the padding makes it
            // differ from the block's start.
            mSizes[user] = {start, need};
            return static_cast<int64_t>(user);
        }
        return -1;
    }

    void Free(uint64_t user) {
        // The binding holds a copy, so start and size outlive the erase on the next line.
        const auto [start, size] = mSizes[user];
        mSizes.erase(user);
        mFree.push_back({start, size});
        std::sort(mFree.begin(), mFree.end(), [](auto& a, auto& b) { return a.mnOffset < b.mnOffset; });
        // One pass over the sorted list merges on both sides. With {0, 32} and {64, 192} free,
        // releasing {32, 32} extends the first entry to 64 and then to 256.
        FreeList merged;
        for (const auto& block : mFree) {
            if (!merged.empty() && merged.back().mnOffset + merged.back().mnSize == block.mnOffset) {
                merged.back().mnSize += block.mnSize;
            } else {
                merged.push_back(block);
            }
        }
        mFree = merged;
    }

    const FreeList& GetFreeList() const { return mFree; }

private:
    FreeList mFree;
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> mSizes; // user offset -> block start, size
};

} // namespace

TEST(PoolAllocator, ChoosesTheSameBlocksAsAPlainFirstFitWalk) {
    struct Case {
        const char* mName;
        uint64_t mnArena;
        uint64_t mnMaxSize;
        int mnAllocPercent;
        // True where the run must switch the index on at least once; false makes no demand either
        // way.
        bool mbExpectIndex;
    };
    // Arenas of many index chunks, small and large blocks, filling up and draining;
    // long free lists switch the search index on, short ones off again.
    const Case cases[] = {
        {"small blocks, mostly allocating", 1 << 20, 300, 70, true},
        {"mixed blocks, balanced", 1 << 20, 9000, 55, true},
        {"large blocks near exhaustion", 256 * 1024, 40000, 65, false},
        {"one chunk", 4096, 200, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Arena arena(c.mnArena);
        // Sized from what the pool actually manages, so both sides start from the same single free
        // block.
        ReferencePool reference(arena.mPool.GetArenaSize());
        // Each case starts again from the same seed, so its run doesn't depend on the cases before
        // it.
        std::mt19937 random(99);
        std::vector<std::pair<uint8_t*, uint64_t>> live;
        int indexedChecks = 0;
        bool bWasIndexed = false;
        for (int step = 0; step < 20000; ++step) {
            if (live.empty() || static_cast<int>(random() % 100) < c.mnAllocPercent) {
                const uint64_t size = 1 + random() % c.mnMaxSize;
                // About one request in ten asks for 32 or 64, the rest for 16.
                const uint64_t align = random() % 10 == 0 ? 32u << (random() % 2) : 16;
                const int64_t expected = reference.Alloc(size, align);
                uint8_t* p = nullptr;
                try {
                    p = static_cast<uint8_t*>(arena.mPool.Alloc(size, align));
                } catch (const std::bad_alloc&) {
                }
                // Sizes here are at least 1, so a null pointer can only mean that the pool threw.
                // It is mapped to the reference's -1, and both must fail on the same step.
                ASSERT_EQ(p == nullptr ? -1 : static_cast<int64_t>(arena.Offset(p)), expected) << "step " << step;
                if (p == nullptr) continue;
                // The whole block is filled with one value so that its release can detect a write
                // to any byte of it.
                std::fill(p, p + size, static_cast<uint8_t>(step));
                live.push_back({p, size});
            } else {
                const size_t index = random() % live.size();
                // A copy is needed because live[index] is overwritten before the step ends.
                const auto [p, size] = live[index];
                // The block's bytes were not touched by other blocks or by the list.
                ASSERT_EQ(std::count(p, p + size, p[0]), static_cast<long>(size)) << "step " << step;
                arena.mPool.Free(p);
                reference.Free(arena.Offset(p));
                live[index] = live.back();
                live.pop_back();
            }
            // Comparing whole lists is costly, so it is done at intervals, and also right after
            // the index goes on or off, when its contents have just been built or dropped.
            if (step % 499 == 0 || arena.mPool.IsIndexed() != bWasIndexed) {
                bWasIndexed = arena.mPool.IsIndexed();
                indexedChecks += bWasIndexed;
                ASSERT_EQ(arena.mPool.GetFreeList(), reference.GetFreeList()) << "step " << step;
                ASSERT_TRUE(arena.mPool.IsIndexConsistent()) << "step " << step;
                ExpectListInvariants(arena.mPool);
            }
        }
        if (c.mbExpectIndex) {
            EXPECT_GT(indexedChecks, 0) << "the long-list index was never used";
        }
        for (auto [p, size] : live) arena.mPool.Free(p);
        EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, arena.mPool.GetArenaSize()}}));
        EXPECT_TRUE(arena.mPool.IsIndexConsistent());
        // A single free block is a short list, so the index must be off again after draining.
        EXPECT_FALSE(arena.mPool.IsIndexed());
    }
}

namespace {

// The same first-fit rules over an ordered map of free blocks (offset -> size): a walk
// from the lowest block for every allocation and a merge with the map neighbours on
// release. Cheap enough on release to drive a million operations.
class MapFirstFit {
public:
    explicit MapFirstFit(uint64_t bytes) { mFree[0] = bytes; }

    // Offset of the caller's pointer, or -1 when nothing fits.
    int64_t Alloc(uint64_t size, uint64_t align) {
        size = (std::max<uint64_t>(size, 8) + 15) / 16 * 16;
        align = std::max<uint64_t>(align, 16);
        for (auto it = mFree.begin(); it != mFree.end(); ++it) {
            // Copies of the key and value, since the entry is erased before they are used for the
            // last time.
            const auto [start, blockSize] = *it;
            const uint64_t user = (start + 4 + align - 1) / align * align;
            uint64_t need = user - start + size;
            if (blockSize < need) continue;
            mFree.erase(it);
            if (blockSize - need <= 23) {
                need = blockSize;
            } else {
                // The remainder has a new start and therefore a new key, so it is inserted afresh
                // instead of being changed in place.
                mFree[start + need] = blockSize - need;
            }
            mTaken[user] = {start, need};
            return static_cast<int64_t>(user);
        }
        return -1;
    }

    void Free(uint64_t user) {
        const auto taken = mTaken.find(user);
        auto [start, size] = taken->second;
        mTaken.erase(taken);
        // The released block isn't in the map, so this finds the first free block above it, and
        // the entry before that is its lower neighbour.
        auto next = mFree.lower_bound(start);
        // The upper neighbour is absorbed first, so that the lower one can then take the combined
        // size. Releasing {64, 32} between {0, 64} and {96, 160} grows size to 192, and the block
        // at 0 ends as 256.
        if (next != mFree.end() && next->first == start + size) {
            size += next->second;
            // erase returns the following entry, so std::prev below still finds the lower
            // neighbour.
            next = mFree.erase(next);
        }
        if (next != mFree.begin()) {
            const auto previous = std::prev(next);
            if (previous->first + previous->second == start) {
                // The lower block keeps its start, so its key stays valid and nothing has to be
                // inserted.
                previous->second += size;
                return;
            }
        }
        mFree[start] = size;
    }

    FreeList GetFreeList() const {
        FreeList list;
        // The map iterates by ascending offset, the same order as the pool's list, so the two
        // compare directly.
        for (const auto& [offset, size] : mFree) list.push_back({offset, size});
        return list;
    }

private:
    std::map<uint64_t, uint64_t> mFree;
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> mTaken; // user offset -> block start, size
};

// Sizes spread evenly over the octaves from 1 byte to 64 KiB, so that small blocks
// are many and large ones common enough to need the long searches.
uint64_t DrawSpreadSize(std::mt19937& random) {
    // Each octave from 0 to 16 covers low up to 2 * low - 1. Octave 0 yields only 1, and octave 16
    // is capped to exactly 65536.
    const uint32_t octave = random() % 17;
    const uint64_t low = uint64_t(1) << octave;
    return std::min<uint64_t>(low + random() % low, 65536);
}

} // namespace

TEST(PoolAllocator, MatchesAPlainFirstFitWalkOverAMillionMixedOperations) {
    Arena arena(16u << 20);
    MapFirstFit reference(arena.mPool.GetArenaSize());
    std::mt19937 random(2024);
    struct Live {
        uint8_t* mpUser;
        uint64_t mnSize;
        uint8_t mnStamp;
    };
    std::vector<Live> live;
    // The live population swings between a handful of blocks and a few thousand, so
    // the free list grows long (summary in use) and short (summary dropped) many times.
    const uint64_t targets[] = {3000, 8, 1200, 40, 2500, 1, 600};
    bool bSawIndexed = false;
    bool bSawPlain = false;
    for (int step = 0; step < 1000000; ++step) {
        const uint64_t target = targets[(step / 50000) % std::size(targets)];
        // Allocating 60 % of the time below the target and 40 % above it pulls the population
        // towards it by about 0.2 blocks a step. Climbing from near zero to 3000 takes roughly
        // 15000 steps if no request fails, well inside one phase.
        const bool bAllocate = live.empty() || random() % 1000 < (live.size() < target ? 600u : 400u);
        if (bAllocate) {
            const uint64_t size = DrawSpreadSize(random);
            const uint64_t align = uint64_t(16) << (random() % 3);
            const int64_t expected = reference.Alloc(size, align);
            uint8_t* p = nullptr;
            try {
                p = static_cast<uint8_t*>(arena.mPool.Alloc(size, align));
            } catch (const std::bad_alloc&) {
            }
            ASSERT_EQ(p == nullptr ? -1 : static_cast<int64_t>(arena.Offset(p)), expected) << "step " << step;
            // A failed request also skips the checks at the end of the step.
            if (p == nullptr) continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            const auto stamp = static_cast<uint8_t>(step);
            // The ends of the block carry its stamp: an overlap with another block or
            // with the pool's own records would change them.
            std::fill(p, p + std::min<uint64_t>(size, 16), stamp);
            // Up to 16 bytes at each end are stamped, so the cost stays fixed even for a 64 KiB
            // block. In blocks under 32 bytes the two ranges overlap, which does no harm as both
            // hold the same value.
            std::fill(p + size - std::min<uint64_t>(size, 16), p + size, stamp);
            live.push_back({p, size, stamp});
        } else {
            const size_t index = random() % live.size();
            const Live block = live[index];
            // Must be the same width as the stamped ends, or the counts below would include bytes
            // that were never written.
            const uint64_t edge = std::min<uint64_t>(block.mnSize, 16);
            ASSERT_EQ(std::count(block.mpUser, block.mpUser + edge, block.mnStamp), static_cast<long>(edge))
                << "step " << step;
            ASSERT_EQ(std::count(block.mpUser + block.mnSize - edge, block.mpUser + block.mnSize, block.mnStamp),
                      static_cast<long>(edge))
                << "step " << step;
            arena.mPool.Free(block.mpUser);
            reference.Free(arena.Offset(block.mpUser));
            live[index] = live.back();
            live.pop_back();
        }
        bSawIndexed |= arena.mPool.IsIndexed();
        bSawPlain |= !arena.mPool.IsIndexed();
        if (step % 4999 == 0) {
            ASSERT_EQ(arena.mPool.GetFreeList(), reference.GetFreeList()) << "step " << step;
            ASSERT_TRUE(arena.mPool.IsIndexConsistent()) << "step " << step;
        }
    }
    // Both search modes must have run, otherwise agreement with the reference would prove nothing
    // about one of them.
    EXPECT_TRUE(bSawIndexed);
    EXPECT_TRUE(bSawPlain);
    for (const Live& block : live) arena.mPool.Free(block.mpUser);
    EXPECT_EQ(arena.mPool.GetFreeList(), (FreeList{{0, arena.mPool.GetArenaSize()}}));
    EXPECT_TRUE(arena.mPool.IsIndexConsistent());
}

TEST(PoolAllocator, RoundsAnUnalignedArenaInward) {
    // The 16 spare bytes leave room to move the start up to the next multiple of 16.
    std::unique_ptr<uint8_t[]> memory(new uint8_t[1024 + 16]);
    uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(memory.get()) + 15) & ~uintptr_t(15));
    // Starting 3 bytes past an aligned address makes the misalignment the same on every run. The
    // range is 3..1003 from there, and its first multiple of 16 is 16.
    PoolAllocator pool(aligned + 3, 1000);
    EXPECT_EQ(pool.GetBase(), aligned + 16);
    EXPECT_EQ(pool.GetArenaSize(), 976u); // 1000 - 13, down to a multiple of 16
    void* p = pool.Alloc(1, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    pool.Free(p);
    // The list counts from the rounded base, so the free block starts at 0 and not at 13.
    EXPECT_EQ(pool.GetFreeList(), (FreeList{{0, 976}}));
}
