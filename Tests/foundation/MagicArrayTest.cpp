// MagicArray: stable addresses, lowest-free-slot placement, block-list growth, and
// walks that remove or create elements as they go.
#include "foundation/MagicArray.h"

#include "foundation/AddressSanitizer.h"
#include "foundation/DefaultAllocator.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Used for differences only, since the pool is shared by the process.
uint64_t PoolFreeBytes() { return Quorvane::DefaultAllocator<void>::GetPool().GetFreeBytes(); }

struct Counted {
    static inline int snLive = 0;
    // One-shot: the constructor clears it before throwing, so the next construction succeeds
    // without help from the test.
    static inline bool sbThrowNext = false;
    explicit Counted(int n = 0) : mnValue(n) {
        if (sbThrowNext) {
            sbThrowNext = false;
            throw 1;
        }
        // Reached only if nothing was thrown. A failed object gets no destructor call, so counting
        // it earlier would leave snLive one too high.
        ++snLive;
    }
    Counted(const Counted& other) : mnValue(other.mnValue) { ++snLive; }
    ~Counted() { --snLive; }
    int mnValue;
};

using FrameBufferPool = MagicArray<int, Ctor::MagicArrayBuilder<int, 64, 1>>;

template <typename T, typename B>
std::vector<T*> Walk(const MagicArray<T, B>& array) {
    std::vector<T*> visited;
    for (T& element : array) visited.push_back(&element);
    return visited;
}

// Fills n elements numbered from 0 and returns their addresses in creation order.
std::vector<int*> Fill(MagicArray<int>& array, int n) {
    // Emplace returns the element's address. Keeping these lets a test name an element by creation
    // index and later check that it has not moved.
    std::vector<int*> addresses;
    for (int i = 0; i < n; ++i) addresses.push_back(array.Emplace(i));
    return addresses;
}

// The indices 0 to n - 1, used as a list of holes that empties the front of an array.
std::vector<int> FirstN(int n) {
    std::vector<int> indices;
    for (int i = 0; i < n; ++i) indices.push_back(i);
    return indices;
}

} // namespace

// A block frees its storage when destroyed: a copy would free it twice.
static_assert(!std::is_copy_constructible_v<MagicArray<int>::Block>);
static_assert(!std::is_copy_assignable_v<MagicArray<int>::Block>);

TEST(MagicArray, NewArrayIsEmptyAndAllocatesOnlyItsBlockList) {
    const uint64_t before = PoolFreeBytes();
    MagicArray<int> array;
    // 16 reserved blocks of 16 bytes, plus the pool header; no element storage.
    EXPECT_EQ(before - PoolFreeBytes(), 16u * 16 + 16);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_TRUE(array.begin() == array.end());
    // One block is already listed although it has no element storage yet.
    EXPECT_EQ(array.GetBlockCount(), 1u);
    EXPECT_EQ(array.GetBlockCapacity(), 16u);
}

TEST(MagicArray, FillsBlockSlotsInOrderAndAppendsABlockAfter64) {
    MagicArray<int> array;
    std::vector<int*> addresses = Fill(array, 64);
    // Consecutive addresses show that the 64 slots are one contiguous run, filled from the lowest
    // up.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(addresses[i], addresses[0] + i) << "slot " << i;
    EXPECT_EQ(&array[0], addresses[0]);
    EXPECT_EQ(array.GetBlockCount(), 1u);
    // Block 0 is full, so this element opens block 1, and index 64 must lead to that block's first
    // slot.
    int* sixtyFifth = array.Emplace(64);
    EXPECT_EQ(array.GetBlockCount(), 2u);
    EXPECT_EQ(&array[64], sixtyFifth);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(*addresses[i], i); // nothing moved
    EXPECT_EQ(array.size(), 65u);
}

TEST(MagicArray, BlockListGrowsFrom16To25AtThe17thBlockWithoutMovingElements) {
    MagicArray<int> array;
    // 16 * 64 = 1024 elements fill the 16 reserved blocks exactly, so the next one needs a 17th
    // block and a longer list: 16 times 1.618 is 25.9, cut to 25.
    std::vector<int*> addresses = Fill(array, 16 * 64);
    EXPECT_EQ(array.GetBlockCapacity(), 16u);
    array.Emplace(-1);
    EXPECT_EQ(array.GetBlockCount(), 17u);
    EXPECT_EQ(array.GetBlockCapacity(), 25u);
    // Only the list of blocks is reallocated. The element storage it refers to stays where it is,
    // so pointers taken earlier remain valid.
    for (int i = 0; i < 16 * 64; ++i) ASSERT_EQ(&array[i], addresses[i]);
    for (int i = 0; i < 16 * 64; ++i) ASSERT_EQ(*addresses[i], i);
}

TEST(MagicArray, SingleBlockReserveGrowsTo2ThenByTheGoldenRatio) {
    FrameBufferPool array;
    EXPECT_EQ(array.GetBlockCapacity(), 1u);
    std::vector<uint64_t> capacities{array.GetBlockCapacity()};
    // Six full blocks and one more element make seven blocks. The seventh no longer fits a list of
    // 6, which gives the final step to 9.
    for (int i = 0; i < 6 * 64 + 1; ++i) {
        array.Emplace(i);
        if (capacities.back() != array.GetBlockCapacity()) capacities.push_back(array.GetBlockCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint64_t>{1, 2, 3, 4, 6, 9}));
    for (int i = 0; i < 6 * 64 + 1; ++i) ASSERT_EQ(array[i], i); // addressed by number
}

TEST(MagicArray, RefillsTheLowestHoleOfTheFirstBlockWithOne) {
    struct Case {
        const char* mName;
        std::vector<int> mRemoved; // creation indices
        int mExpectedRefill;       // creation index whose address the next element takes
    };
    // Index divided by 64 gives the block: 150 lies in block 2 and 20 in block 0, so 20 is
    // refilled first although it was removed last.
    const Case cases[] = {
        {"a hole in a full block", {5}, 5},
        {"the lowest of two holes in a block", {40, 7}, 7},
        {"block 0 before block 2", {150, 20}, 20},
        {"block 1 before block 2", {130, 70}, 70},
        {"a hole in the last block before a new block", {191}, 191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        MagicArray<int> array;
        // 192 elements fill three blocks completely, so the removed indices are the only free
        // slots.
        std::vector<int*> addresses = Fill(array, 192);
        for (int index : c.mRemoved) array.Remove(addresses[index]);
        EXPECT_EQ(array.Emplace(-1), addresses[c.mExpectedRefill]);
        // While a hole exists no block may be added, even if the hole is the very last slot.
        EXPECT_EQ(array.GetBlockCount(), 3u);
    }
}

TEST(MagicArray, RemovingTwiceOrAnOutsideAddressDoesNothing) {
    Counted::snLive = 0;
    MagicArray<Counted> array;
    Counted* a = array.Emplace(1);
    array.Emplace(2);
    array.Remove(a);
    EXPECT_EQ(Counted::snLive, 1);
    // The slot is already free; a second destructor call would bring the count to 0.
    array.Remove(a);
    EXPECT_EQ(Counted::snLive, 1);
    Counted outside(3);
    array.Remove(&outside);
    array.Remove(nullptr);
    EXPECT_EQ(array.size(), 1u);
    // One element left in the array plus the local object, which Remove must not destroy.
    EXPECT_EQ(Counted::snLive, 2);
}

TEST(MagicArray, ClearDestroysEverythingAndReusesTheStorage) {
    Counted::snLive = 0;
    MagicArray<Counted> array;
    Counted* first = array.Emplace(0);
    for (int i = 1; i < 100; ++i) array.Emplace(i);
    // Read after filling, so an equal value later proves that clear() kept the blocks.
    const uint64_t freeBefore = PoolFreeBytes();
    array.clear();
    EXPECT_EQ(Counted::snLive, 0);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(PoolFreeBytes(), freeBefore); // the storage stays
    // With all slots free again, the lowest one is the address of the very first element.
    EXPECT_EQ(array.Emplace(5), first);
}

TEST(MagicArray, WalkThatRemovesEveryElementVisitsEachOnce) {
    struct Case {
        const char* mName;
        int mnCount;
        std::vector<int> mHoles; // removed before the walk
    };
    // The counts sit on both sides of the block size of 64, and 1100 needs 18 blocks, more than
    // the 16 reserved. The last case leaves block 0 allocated but empty, so the walk has to pass
    // over it.
    const Case cases[] = {
        {"empty", 0, {}},
        {"one", 1, {}},
        {"one full block", 64, {}},
        {"one past a block", 65, {}},
        {"many blocks", 1100, {}},
        {"holes at block edges", 200, {0, 63, 64, 127, 128, 199}},
        {"only block 1 live", 128, FirstN(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        MagicArray<int> array;
        std::vector<int*> addresses = Fill(array, c.mnCount);
        std::set<int*> expected(addresses.begin(), addresses.end());
        for (int index : c.mHoles) {
            array.Remove(addresses[index]);
            expected.erase(addresses[index]);
        }
        std::vector<int*> visited;
        // The step is left out of the loop header because it must follow the removal: ++it has to
        // work from a slot that has just been freed.
        for (auto it = array.begin(); it != array.end();) {
            int* element = &*it;
            visited.push_back(element);
            array.Remove(element); // the owner's post-update pass does exactly this
            ++it;
        }
        EXPECT_EQ(std::set<int*>(visited.begin(), visited.end()), expected);
        // The set comparison hides repeated visits; the equal count rules them out.
        EXPECT_EQ(visited.size(), expected.size());
        // Address order is meaningful only within one block, as separate blocks may lie anywhere
        // in the pool.
        if (c.mnCount <= 64) {
            EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << "slot order";
        }
        EXPECT_EQ(array.size(), 0u);
        EXPECT_TRUE(array.IsEmpty());
    }
}

TEST(MagicArray, WalkVisitsBlocksInOrderAndSlotsAscending) {
    MagicArray<int> array;
    Fill(array, 300);
    int expected = 0;
    for (int value : array) EXPECT_EQ(value, expected++);
    EXPECT_EQ(expected, 300);
}

TEST(MagicArray, OnlyBlock1LiveBeginsAtItsFirstLiveSlot) {
    MagicArray<int> array;
    std::vector<int*> addresses = Fill(array, 100);
    for (int i = 0; i < 64; ++i) array.Remove(addresses[i]);
    // Block 0 is now empty and block 1 has lost its slot 0, so begin() must skip a whole block and
    // then one more slot to reach element 65.
    array.Remove(addresses[64]);
    EXPECT_EQ(&*array.begin(), addresses[65]);
    EXPECT_EQ(*array.begin(), 65);
}

TEST(MagicArray, WalkSkipsElementsRemovedAheadAndVisitsElementsCreatedAhead) {
    MagicArray<int> array;
    std::vector<int*> addresses = Fill(array, 10);
    array.Remove(addresses[6]);
    std::vector<int> visited;
    for (auto it = array.begin(); it != array.end(); ++it) {
        visited.push_back(*it);
        // At this point slots 4 and 6 are both ahead of the walk. Freed and refilled from the
        // lowest, slot 4 shows 100 and slot 6 shows 101, so the walk has to read the current state
        // of the slots and not one noted at the start.
        if (*it == 2) {
            array.Remove(addresses[4]); // not yet reached: skipped
            array.Emplace(100);         // takes slot 4, ahead of the walk
            array.Emplace(101);         // takes slot 6
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 100, 5, 101, 7, 8, 9}));
}

TEST(MagicArray, IsEmptyAfterEveryElementIsRemovedThoughStorageStays) {
    MagicArray<int> array;
    std::vector<int*> addresses = Fill(array, 130);
    const uint64_t freeBefore = PoolFreeBytes();
    for (int* p : addresses) array.Remove(p);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.size(), 0u);
    // Removing the last element of a block does not release the block, so pool usage is unchanged.
    EXPECT_EQ(PoolFreeBytes(), freeBefore);
    EXPECT_TRUE(array.begin() == array.end());
}

TEST(MagicArray, CopyOfAnElementOfTheSameArrayWorksWhileTheArrayGrows) {
    MagicArray<std::string> array;
    std::string* source = nullptr;
    for (int i = 0; i < 16 * 64; ++i) {
        std::string* p = array.Emplace("element number " + std::to_string(i) + " with a long text");
        if (i == 3) source = p;
    }
    // The source is passed by reference into the array itself. That works because a longer block
    // list does not move the strings, so the reference stays valid throughout.
    std::string* copy = array.Emplace(*source); // appends block 17, growing the list
    EXPECT_EQ(*copy, "element number 3 with a long text");
    EXPECT_EQ(*source, "element number 3 with a long text");
    EXPECT_EQ(array.GetBlockCapacity(), 25u);
    std::string* inserted = array.Insert(*copy);
    EXPECT_EQ(*inserted, *copy);
}

TEST(MagicArray, ThrowingConstructorLeavesTheSlotFree) {
    Counted::snLive = 0;
    MagicArray<Counted> array;
    Counted* a = array.Emplace(1);
    Counted::sbThrowNext = true;
    EXPECT_THROW(array.Emplace(2), int);
    EXPECT_EQ(array.size(), 1u);
    // The slot right after a is the one where construction failed, so taking it again proves it
    // was not marked as used.
    EXPECT_EQ(array.Emplace(3), a + 1);
    EXPECT_EQ(Counted::snLive, 2);
}

TEST(MagicArray, DestructionDestroysLiveElementsAndReturnsAllMemory) {
    Counted::snLive = 0;
    const uint64_t before = PoolFreeBytes();
    {
        MagicArray<Counted> array;
        for (int i = 0; i < 200; ++i) array.Emplace(i);
        // A hole in block 0 before destruction: its slot must not be destroyed a second time,
        // which would push snLive below zero.
        array.Remove(&array[10]);
        EXPECT_EQ(Counted::snLive, 199);
    }
    EXPECT_EQ(Counted::snLive, 0);
    EXPECT_EQ(PoolFreeBytes(), before);
}

TEST(MagicArray, MoveTakesTheBlocksAndKeepsAddresses) {
    const uint64_t before = PoolFreeBytes();
    {
        MagicArray<int> source;
        int* p = source.Emplace(42);
        MagicArray<int> moved(std::move(source));
        // The source gives up even its first block, unlike a new array, which starts with one.
        EXPECT_EQ(source.GetBlockCount(), 0u);
        EXPECT_EQ(&*moved.begin(), p);
        EXPECT_EQ(moved.size(), 1u);
        MagicArray<int> other;
        other.Emplace(1);
        // The blocks that other owned before must be released as well, which the pool check after
        // the scope confirms.
        other = std::move(moved);
        EXPECT_EQ(&*other.begin(), p);
    }
    EXPECT_EQ(PoolFreeBytes(), before);
}

// With no removals, position and creation order agree: element 199 is slot 7 of block 3, as 3 * 64
// + 7 = 199.
TEST(MagicArray, IndexIsTheNthElementCreated) {
    MagicArray<int> array;
    Fill(array, 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(array[i], i);
}

TEST(MagicArray, ReportsUseOfARemovedElementUnderAddressSanitizer) {
    if (!Quorvane::kAddressSanitizer) GTEST_SKIP() << "needs AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // ASan tracks 8-byte granules, so an element must fill whole granules to be caught.
    struct Record {
        int64_t mnA, mnB;
    };
    MagicArray<Record> array;
    // Volatile, so the read below is really carried out although its value is discarded.
    volatile Record* p = array.Emplace(Record{7, 8});
    // A second live element keeps the block in use, so the report must come from poisoning a
    // single slot.
    array.Emplace(Record{9, 10});
    array.Remove(const_cast<Record*>(p));
    EXPECT_DEATH((void)p->mnB, "use-after-poison");
}
