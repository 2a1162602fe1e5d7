// The pool's choices pinned by a hash: a seeded run of allocations and releases over
// an arena of its own, with the live set growing and shrinking in waves (so the free
// list goes from one block to hundreds and back), hashes every address handed out
// (relative to the arena), every block header (its size: whether it was split), the
// free-block count and free bytes after each step (splits and merges), and the whole
// free list at intervals. The hash was taken from the pool before any work on its
// speed; a faster search must make exactly the same choices.
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <random>
#include <vector>

using Quorvane::PoolAllocator;

namespace {

class Fnv {
public:
    template <typename T>
    void Value(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) mnHash = (mnHash ^ bytes[i]) * 0x100000001B3ull;
    }
    uint64_t Get() const { return mnHash; }

private:
    uint64_t mnHash = 0xCBF29CE484222325ull;
};

struct History {
    uint64_t mnHash;
    uint64_t mnAllocs;
    uint64_t mnFailures;
    uint64_t mnMostFreeBlocks;
};

History RunHistory(uint64_t seed, uint64_t arenaBytes, uint32_t steps) {
    auto* memory = new (std::align_val_t(64)) uint8_t[arenaBytes];
    History history{};
    {
        PoolAllocator pool(memory, arenaBytes);
        const uint8_t* base = pool.GetBase();
        std::mt19937_64 random(seed);
        std::vector<void*> live;
        Fnv hash;
        for (uint32_t step = 0; step < steps; ++step) {
            // The live set aims at a target that rises and falls in waves of 20 000 steps.
            const uint32_t phase = step % 20000;
            const uint64_t target = phase < 10000 ? phase / 3 + 10 : (20000 - phase) / 3 + 10;
            const uint64_t draw = random();
            const bool bAlloc = live.empty() || (live.size() < target ? draw % 100 < 70 : draw % 100 < 30);
            if (bAlloc) {
                const uint64_t kind = random() % 100;
                uint64_t size;
                if (kind < 70) size = 1 + random() % 256;
                else if (kind < 95) size = 257 + random() % 4000;
                else size = 4096 + random() % 65536;
                const uint64_t alignDraw = random() % 20;
                const uint64_t align = alignDraw == 0 ? 64 : alignDraw == 1 ? 32 : 16;
                try {
                    void* p = pool.Alloc(size, align);
                    live.push_back(p);
                    hash.Value(uint8_t(1));
                    hash.Value(uint64_t(static_cast<const uint8_t*>(p) - base));
                    hash.Value(PoolAllocator::GetHeader(p));
                    ++history.mnAllocs;
                } catch (const std::bad_alloc&) {
                    hash.Value(uint8_t(2));
                    ++history.mnFailures;
                }
            } else {
                const size_t victim = size_t(random() % live.size());
                hash.Value(uint8_t(3));
                hash.Value(uint64_t(static_cast<const uint8_t*>(live[victim]) - base));
                pool.Free(live[victim]);
                live[victim] = live.back();
                live.pop_back();
            }
            hash.Value(pool.GetFreeBlockCount());
            hash.Value(pool.GetFreeBytes());
            if (pool.GetFreeBlockCount() > history.mnMostFreeBlocks) history.mnMostFreeBlocks = pool.GetFreeBlockCount();
            if (step % 997 == 0) {
                for (const PoolAllocator::FreeBlockInfo& block : pool.GetFreeList()) {
                    hash.Value(block.mnOffset);
                    hash.Value(block.mnSize);
                }
            }
        }
        for (void* p : live) pool.Free(p);
        EXPECT_EQ(pool.GetFreeBlockCount(), 1u);
        EXPECT_EQ(pool.GetFreeBytes(), pool.GetArenaSize());
        history.mnHash = hash.Get();
    }
    ::operator delete[](memory, std::align_val_t(64));
    return history;
}

} // namespace

TEST(PoolAllocatorHistory, ASeededRunChoosesTheBlocksItAlwaysChose) {
    const History history = RunHistory(20261228, uint64_t(64) << 20, 200000);
    std::printf("history %016llx allocs %llu failures %llu most free blocks %llu\n",
                static_cast<unsigned long long>(history.mnHash), static_cast<unsigned long long>(history.mnAllocs),
                static_cast<unsigned long long>(history.mnFailures),
                static_cast<unsigned long long>(history.mnMostFreeBlocks));
    EXPECT_GT(history.mnMostFreeBlocks, 500u);
    EXPECT_EQ(history.mnHash, 0x4f4e35d7475873a4ull);
}

// A small arena that runs out now and then: failures and searches that find nothing.
TEST(PoolAllocatorHistory, ASeededRunInATightArenaFailsWhereItAlwaysFailed) {
    const History history = RunHistory(7, uint64_t(2) << 20, 100000);
    std::printf("history %016llx allocs %llu failures %llu most free blocks %llu\n",
                static_cast<unsigned long long>(history.mnHash), static_cast<unsigned long long>(history.mnAllocs),
                static_cast<unsigned long long>(history.mnFailures),
                static_cast<unsigned long long>(history.mnMostFreeBlocks));
    EXPECT_GT(history.mnFailures, 0u);
    EXPECT_EQ(history.mnHash, 0x19c25d69c2ef6c5bull);
}
