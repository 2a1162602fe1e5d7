// The process-wide pool behind DefaultAllocator: its size, byte accounting, limits,
// object creation, and (under AddressSanitizer) the poisoning of free pool memory.
#include "foundation/AddressSanitizer.h"
#include "foundation/DefaultAllocator.h"
#include "foundation/PoolAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

using Quorvane::DefaultAllocator;
using Quorvane::PoolAllocator;

namespace {

// Tests compare two readings of this shared pool, so what other code holds cancels out.
uint64_t PoolFreeBytes() { return DefaultAllocator<void>::GetPool().GetFreeBytes(); }

} // namespace

TEST(DefaultAllocator, PoolIsOneGibibyte) {
    EXPECT_EQ(DefaultAllocator<void>::GetPool().GetArenaSize(), uint64_t(1) << 30);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(DefaultAllocator<void>::GetPool().GetBase()) % 16, 0u);
}

// The request is rounded up to a multiple of 16 and a 16-byte header is added: 17 becomes 32 + 16
// = 48, and 1000 becomes 1008 + 16 = 1024.
TEST(DefaultAllocator, AllocationsConsumeTheirRoundedSizePlusHeader) {
    struct Case {
        uint64_t mnRequest;
        uint64_t mnConsumed;
    };
    for (const Case& c : {Case{1, 32}, Case{16, 32}, Case{17, 48}, Case{1000, 1024}}) {
        const uint64_t before = PoolFreeBytes();
        void* p = DefaultAllocator<void>::Alloc(c.mnRequest);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(before - PoolFreeBytes(), c.mnConsumed) << "request " << c.mnRequest;
        DefaultAllocator<void>::Free(p);
        EXPECT_EQ(PoolFreeBytes(), before);
    }
    // A request for nothing yields null and not a minimal block, and Free accepts that null in
    // return.
    EXPECT_EQ(DefaultAllocator<void>::Alloc(0), nullptr);
    DefaultAllocator<void>::Free(nullptr);
}

TEST(DefaultAllocator, ThrowsForBlocksOf64MiBOrMoreAndAlignmentsAbove64) {
    const uint64_t before = PoolFreeBytes();
    EXPECT_THROW(DefaultAllocator<void>::Alloc(uint64_t(64) << 20), std::bad_alloc);
    EXPECT_THROW(DefaultAllocator<void>::Alloc(uint64_t(1) << 30), std::bad_alloc);
    // The size is small, so it is the alignment of 128 alone that causes the refusal.
    EXPECT_THROW(DefaultAllocator<void>::Alloc(64, 128), std::bad_alloc);
    EXPECT_EQ(PoolFreeBytes(), before);
    // The largest request that still fits the header, at the largest alignment.
    void* p = DefaultAllocator<void>::Alloc(PoolAllocator::kMaxRequest, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    // Even with the padding that alignment 64 may need, the whole block has to stay below the
    // limit that its header can record.
    EXPECT_LT(PoolAllocator::GetBlockSize(p), PoolAllocator::kMaxBlockSize);
    DefaultAllocator<void>::Free(p);
    EXPECT_EQ(PoolFreeBytes(), before);
}

TEST(DefaultAllocator, TypedAllocatorTakesElementCountTimesSize) {
    const uint64_t before = PoolFreeBytes();
    double* p = DefaultAllocator<double[]>::Allocate(10); // 80 bytes
    // Ten doubles are 80 bytes, already a multiple of 16, plus the 16-byte header.
    EXPECT_EQ(before - PoolFreeBytes(), 96u);
    DefaultAllocator<double[]>::Deallocate(p);
    EXPECT_EQ(DefaultAllocator<double[]>::Allocate(0), nullptr);
    // The count times 8 does not fit in 64 bits. The overflow must end in bad_alloc and not in a
    // block of the wrapped size.
    EXPECT_THROW(DefaultAllocator<double[]>::Allocate(UINT64_MAX / 4), std::bad_alloc);
    EXPECT_EQ(PoolFreeBytes(), before);
}

namespace {

struct Left {
    virtual ~Left() = default;
    int mnLeft = 1;
};
struct Right {
    virtual ~Right() = default;
    int mnRight = 2;
};
// Right is the second base, so its part does not begin at the start of the object, and a Right
// pointer differs from the address the pool handed out.
struct Both : Left, Right {
    // Counts through a pointer because the object is gone by the time the test reads the number.
    explicit Both(int* pnDestroyed) : mpnDestroyed(pnDestroyed) {}
    ~Both() override { ++*mpnDestroyed; }
    int* mpnDestroyed;
};
struct ThrowsOnConstruction {
    ThrowsOnConstruction() { throw 7; }
};

} // namespace

TEST(DefaultAllocator, NewAndDeleteThroughASecondBaseReleaseTheWholeBlock) {
    const uint64_t before = PoolFreeBytes();
    int destroyed = 0;
    Right* object = DefaultAllocator<void>::New<Both>(&destroyed);
    EXPECT_EQ(object->mnRight, 2);
    // Needs both the virtual destructor and the address of the complete object; freeing the Right
    // address itself would miss the block header.
    DefaultAllocator<void>::Delete(object);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(PoolFreeBytes(), before);
    // The block is allocated before the constructor throws, so New has to return it and let the
    // int pass through.
    EXPECT_THROW(DefaultAllocator<void>::New<ThrowsOnConstruction>(), int);
    EXPECT_EQ(PoolFreeBytes(), before);
}

TEST(DefaultAllocator, ReportsReadsOfFreedPoolMemoryUnderAddressSanitizer) {
    if (!Quorvane::kAddressSanitizer) GTEST_SKIP() << "needs AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The volatile pointer keeps the compiler from dropping a read whose result is unused.
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(DefaultAllocator<void>::Alloc(64));
            DefaultAllocator<void>::Free(const_cast<char*>(p));
            (void)p[8];
        },
        "use-after-poison");
}

TEST(DefaultAllocator, ReportsOverflowPastTheRequestedSizeUnderAddressSanitizer) {
    if (!Quorvane::kAddressSanitizer) GTEST_SKIP() << "needs AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Twenty bytes are rounded up to 32, so bytes 20 to 31 belong to the block yet must stay
    // poisoned.
    auto* p = static_cast<volatile char*>(DefaultAllocator<void>::Alloc(20));
    p[19] = 1; // the last requested byte is usable
    EXPECT_DEATH(p[20] = 1, "use-after-poison");
    EXPECT_DEATH((void)p[-4], "use-after-poison"); // the block header
    DefaultAllocator<void>::Free(const_cast<char*>(p));
}
