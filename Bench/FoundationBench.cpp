// Foundation benchmarks, each against the obvious alternative in the same run:
// the pool against glibc malloc on an engine-like allocation pattern, AutoArray
// against std::vector, MagicArray against a vector of individually allocated objects.
#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/PoolAllocator.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------
// Allocation pattern of a running game frame. A resident population (components,
// game objects, strings, arrays of a loaded scene) stays live; a few residents are
// replaced each frame (objects spawned and destroyed); each frame makes a burst of
// temporaries (strings, event lists, scratch arrays) that mostly die in reverse order
// at the end of the scope that made them, while some survive into the next frame and
// die there oldest first, interleaved with that frame's own temporaries.

struct FramePattern {
    int mnResidents;        // live blocks that persist
    int mnChurnPerFrame;    // residents replaced per frame
    int mnTemporaries;      // temporary blocks per frame
    int mnSurvivorEvery;    // every n-th temporary outlives its frame
};

// Mixed sizes, mostly small: the engine's strings, small arrays, events and components.
uint64_t DrawSize(std::mt19937& random) {
    const uint32_t bucket = random() % 100;
    if (bucket < 55) return 8 + random() % 56;     // 8..63: short strings, pointer arrays
    if (bucket < 85) return 64 + random() % 192;   // 64..255: records, events
    if (bucket < 97) return 256 + random() % 768;  // 256..1023: components, vertex arrays
    return 1024 + random() % 7168;                 // up to 8 KiB: block storage, text
}

template <typename Allocator>
class FrameSimulation {
public:
    FrameSimulation(Allocator& allocator, const FramePattern& pattern)
        : mAllocator(allocator), mPattern(pattern), mRandom(42) {
        for (int i = 0; i < pattern.mnResidents; ++i) mResidents.push_back(Make(DrawSize(mRandom)));
    }
    ~FrameSimulation() {
        for (void* p : mResidents) mAllocator.Free(p);
        for (void* p : mSurvivors) mAllocator.Free(p);
    }

    // One frame; returns the number of allocations made (each is later freed).
    int RunFrame() {
        int allocations = 0;
        for (int i = 0; i < mPattern.mnChurnPerFrame; ++i) {
            const size_t victim = mRandom() % mResidents.size();
            mAllocator.Free(mResidents[victim]);
            mResidents[victim] = Make(DrawSize(mRandom));
            ++allocations;
        }
        // Last frame's survivors die while this frame's temporaries are made.
        size_t survivor = 0;
        const size_t oldSurvivors = mSurvivors.size();
        mTemporaries.clear();
        for (int i = 0; i < mPattern.mnTemporaries; ++i) {
            void* p = Make(DrawSize(mRandom));
            ++allocations;
            if (i % mPattern.mnSurvivorEvery == 0) {
                mSurvivors.push_back(p);
            } else {
                mTemporaries.push_back(p);
            }
            if (i % 4 == 3 && survivor < oldSurvivors) mAllocator.Free(mSurvivors[survivor++]);
        }
        while (survivor < oldSurvivors) mAllocator.Free(mSurvivors[survivor++]);
        mSurvivors.erase(mSurvivors.begin(), mSurvivors.begin() + static_cast<long>(oldSurvivors));
        for (size_t i = mTemporaries.size(); i-- > 0;) mAllocator.Free(mTemporaries[i]);
        return allocations;
    }

private:
    void* Make(uint64_t size) {
        auto* p = static_cast<unsigned char*>(mAllocator.Alloc(size));
        p[0] = 1; // touch it, as a constructor would
        return p;
    }

    Allocator& mAllocator;
    FramePattern mPattern;
    std::mt19937 mRandom;
    std::vector<void*> mResidents;
    std::vector<void*> mSurvivors;
    std::vector<void*> mTemporaries;
};

// The pool over its own arena, so the benchmark does not disturb the process pool.
class BenchPool {
public:
    static constexpr uint64_t kArena = uint64_t(512) << 20;
    BenchPool() {
        mpMemory = mmap(nullptr, kArena, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        mPool.Init(mpMemory, kArena);
    }
    ~BenchPool() { munmap(mpMemory, kArena); }
    void* Alloc(uint64_t size) { return mPool.Alloc(size, 16); }
    void Free(void* p) { mPool.Free(p); }
    uint64_t FreeBlockCount() const { return mPool.GetFreeList().size(); }

private:
    void* mpMemory;
    Quorvane::PoolAllocator mPool;
};

struct Malloc {
    void* Alloc(uint64_t size) { return std::malloc(size); }
    void Free(void* p) { std::free(p); }
};

const FramePattern kPatterns[] = {
    // residents, churn, temporaries, survivor every
    {2000, 2, 200, 8},   // a level in play
    {20000, 8, 400, 8},  // a large level with busy spawning
    {20000, 0, 400, 8},  // a large level, no spawning: temporaries only
};

template <typename Allocator>
void BM_EngineFrame(benchmark::State& state, Allocator& allocator) {
    const FramePattern& pattern = kPatterns[state.range(0)];
    FrameSimulation<Allocator> simulation(allocator, pattern);
    for (int warm = 0; warm < 200; ++warm) simulation.RunFrame(); // reach a steady state
    int64_t allocations = 0;
    for (auto _ : state) allocations += simulation.RunFrame();
    state.SetItemsProcessed(allocations); // one item: one allocation and its release
    if constexpr (std::is_same_v<Allocator, BenchPool>) {
        state.counters["free_blocks"] = static_cast<double>(allocator.FreeBlockCount());
    }
}

void BM_PoolEngineFrame(benchmark::State& state) {
    BenchPool pool;
    BM_EngineFrame(state, pool);
}
void BM_MallocEngineFrame(benchmark::State& state) {
    Malloc heap;
    BM_EngineFrame(state, heap);
}
BENCHMARK(BM_PoolEngineFrame)->DenseRange(0, 2);
BENCHMARK(BM_MallocEngineFrame)->DenseRange(0, 2);

// Pure scope-bound temporaries: allocate n, free in reverse.
void BM_PoolLifo(benchmark::State& state) {
    BenchPool pool;
    std::vector<void*> blocks(64);
    std::mt19937 random(3);
    std::vector<uint64_t> sizes(64);
    for (auto& s : sizes) s = DrawSize(random);
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) blocks[i] = pool.Alloc(sizes[i]);
        for (int i = 63; i >= 0; --i) pool.Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
void BM_MallocLifo(benchmark::State& state) {
    std::vector<void*> blocks(64);
    std::mt19937 random(3);
    std::vector<uint64_t> sizes(64);
    for (auto& s : sizes) s = DrawSize(random);
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) blocks[i] = std::malloc(sizes[i]);
        for (int i = 63; i >= 0; --i) std::free(blocks[i]);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PoolLifo);
BENCHMARK(BM_MallocLifo);

// ---------------------------------------------------------------------------------
// Steady churn: a live population of n blocks in which one random block after another
// is freed and replaced by a new one of a random size. The schedule (victims and
// sizes) is drawn once, so both allocators replay exactly the same operations.

struct ChurnStep {
    uint32_t mnVictim; // taken modulo the live count
    uint32_t mnSize;   // bytes
};

std::vector<ChurnStep> DrawChurnSchedule(size_t steps, uint64_t (*draw)(std::mt19937&), unsigned seed) {
    std::mt19937 random(seed);
    std::vector<ChurnStep> schedule(steps);
    for (ChurnStep& step : schedule) {
        step.mnVictim = static_cast<uint32_t>(random());
        step.mnSize = static_cast<uint32_t>(draw(random));
    }
    return schedule;
}

template <typename Allocator>
void BM_Churn(benchmark::State& state, Allocator& allocator) {
    const auto live = static_cast<size_t>(state.range(0));
    constexpr size_t kStepsPerIteration = 1000;
    const std::vector<ChurnStep> schedule = DrawChurnSchedule(size_t(1) << 16, DrawSize, 7);
    std::mt19937 random(11);
    std::vector<void*> blocks(live);
    for (void*& p : blocks) p = allocator.Alloc(DrawSize(random));
    size_t next = 0;
    auto run = [&](size_t steps) {
        for (size_t i = 0; i < steps; ++i) {
            const ChurnStep& step = schedule[next];
            next = (next + 1) & (schedule.size() - 1);
            void*& slot = blocks[step.mnVictim % live];
            allocator.Free(slot);
            slot = allocator.Alloc(step.mnSize);
            static_cast<unsigned char*>(slot)[0] = 1;
        }
    };
    run(schedule.size()); // reach a steady state
    for (auto _ : state) run(kStepsPerIteration);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStepsPerIteration));
    for (void* p : blocks) allocator.Free(p);
}

void BM_PoolChurn(benchmark::State& state) {
    BenchPool pool;
    BM_Churn(state, pool);
}
void BM_MallocChurn(benchmark::State& state) {
    Malloc heap;
    BM_Churn(state, heap);
}
BENCHMARK(BM_PoolChurn)->Arg(2000)->Arg(20000);
BENCHMARK(BM_MallocChurn)->Arg(2000)->Arg(20000);

// A game-like frame: 20 000 live blocks, 95% of 16-256 bytes and 5% of 1-64 KiB; each
// frame makes 500 allocations and 500 frees of random live blocks in random order.

uint64_t DrawGameSize(std::mt19937& random) {
    if (random() % 100 < 95) return 16 + random() % 241;
    return 1024 + random() % (63 * 1024 + 1);
}

template <typename Allocator>
void BM_GameFrame(benchmark::State& state, Allocator& allocator) {
    constexpr size_t kLive = 20000;
    constexpr int kPerFrame = 500;
    std::mt19937 random(5);
    std::vector<void*> blocks;
    blocks.reserve(kLive + kPerFrame);
    for (size_t i = 0; i < kLive; ++i) blocks.push_back(allocator.Alloc(DrawGameSize(random)));
    // Frames drawn once: a shuffled order of 500 allocations and 500 frees, the
    // victims and the sizes.
    constexpr size_t kFrames = 64;
    struct Op {
        bool mbAlloc;
        uint32_t mnValue; // size in bytes, or the victim taken modulo the live count
    };
    std::vector<std::vector<Op>> frames(kFrames);
    for (auto& frame : frames) {
        for (int i = 0; i < kPerFrame; ++i) {
            frame.push_back({true, static_cast<uint32_t>(DrawGameSize(random))});
            frame.push_back({false, static_cast<uint32_t>(random())});
        }
        std::shuffle(frame.begin(), frame.end(), random);
    }
    size_t next = 0;
    auto runFrame = [&] {
        for (const Op& op : frames[next]) {
            if (op.mbAlloc) {
                auto* p = static_cast<unsigned char*>(allocator.Alloc(op.mnValue));
                p[0] = 1;
                blocks.push_back(p);
            } else {
                void*& slot = blocks[op.mnValue % blocks.size()];
                allocator.Free(slot);
                slot = blocks.back();
                blocks.pop_back();
            }
        }
        next = (next + 1) % kFrames;
    };
    for (size_t warm = 0; warm < 4 * kFrames; ++warm) runFrame(); // reach a steady state
    for (auto _ : state) runFrame();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPerFrame));
    for (void* p : blocks) allocator.Free(p);
}

void BM_PoolGameFrame(benchmark::State& state) {
    BenchPool pool;
    BM_GameFrame(state, pool);
}
void BM_MallocGameFrame(benchmark::State& state) {
    Malloc heap;
    BM_GameFrame(state, heap);
}
BENCHMARK(BM_PoolGameFrame);
BENCHMARK(BM_MallocGameFrame);

// ---------------------------------------------------------------------------------
// AutoArray against std::vector: append n elements, then walk them.

template <typename Array, typename T>
void PushAndIterate(benchmark::State& state, T value) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        Array array;
        for (int64_t i = 0; i < n; ++i) array.push_back(value);
        uint64_t sum = 0;
        for (const auto& element : array) sum += sizeof(element);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AutoArrayPushIterateInt(benchmark::State& state) { PushAndIterate<AutoArray<int>>(state, 7); }
void BM_VectorPushIterateInt(benchmark::State& state) { PushAndIterate<std::vector<int>>(state, 7); }
void BM_AutoArrayPushIterateString(benchmark::State& state) {
    PushAndIterate<AutoArray<std::string>>(state, std::string("short"));
}
void BM_VectorPushIterateString(benchmark::State& state) {
    PushAndIterate<std::vector<std::string>>(state, std::string("short"));
}
BENCHMARK(BM_AutoArrayPushIterateInt)->Arg(16)->Arg(1000)->Arg(100000);
BENCHMARK(BM_VectorPushIterateInt)->Arg(16)->Arg(1000)->Arg(100000);
BENCHMARK(BM_AutoArrayPushIterateString)->Arg(16)->Arg(1000);
BENCHMARK(BM_VectorPushIterateString)->Arg(16)->Arg(1000);

// Walking an existing array (the usual per-frame use): sum of floats.
template <typename Array>
void Iterate(benchmark::State& state) {
    Array array;
    for (int i = 0; i < state.range(0); ++i) array.push_back(static_cast<float>(i));
    for (auto _ : state) {
        float sum = 0;
        for (float v : array) sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Iterate<AutoArray<float>>)->Arg(10000);
BENCHMARK(Iterate<std::vector<float>>)->Arg(10000);

// ---------------------------------------------------------------------------------
// MagicArray against the usual stable-address alternative, a vector of individually
// allocated objects with swap-removal. A frame: walk the pool, remove every element
// marked for removal under the iterator, create as many new ones, then walk again.

struct Component {
    uint32_t mnFlags = 0;
    float mfValue[15] = {};
};
constexpr uint32_t kMarked = 0x80000000u;

void BM_MagicArrayFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MagicArray<Component> pool;
    for (int i = 0; i < n; ++i) pool.Emplace();
    uint32_t frame = 0;
    for (auto _ : state) {
        int removed = 0;
        for (Component& c : pool) {
            if ((++frame & 7) == 0) c.mnFlags |= kMarked; // an eighth die each frame
        }
        for (auto it = pool.begin(); it != pool.end();) {
            Component* c = &*it;
            ++it;
            if (c->mnFlags & kMarked) {
                pool.Remove(c);
                ++removed;
            }
        }
        for (int i = 0; i < removed; ++i) pool.Emplace();
        float sum = 0;
        for (Component& c : pool) sum += c.mfValue[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_VectorOfPointersFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Component>> pool;
    for (int i = 0; i < n; ++i) pool.push_back(std::make_unique<Component>());
    uint32_t frame = 0;
    for (auto _ : state) {
        int removed = 0;
        for (auto& c : pool) {
            if ((++frame & 7) == 0) c->mnFlags |= kMarked;
        }
        for (size_t i = 0; i < pool.size();) {
            if (pool[i]->mnFlags & kMarked) {
                pool[i] = std::move(pool.back());
                pool.pop_back();
                ++removed;
            } else {
                ++i;
            }
        }
        for (int i = 0; i < removed; ++i) pool.push_back(std::make_unique<Component>());
        float sum = 0;
        for (auto& c : pool) sum += c->mfValue[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MagicArrayFrame)->Arg(1000)->Arg(20000);
BENCHMARK(BM_VectorOfPointersFrame)->Arg(1000)->Arg(20000);

} // namespace
