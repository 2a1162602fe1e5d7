/*
 * Checks ids made of a millisecond shifted left by 19, a 10-bit counter shifted left by 9, and
 * nine zero bits. The two burst tests use the static GetUniqueID and so share one process-wide
 * sequence. The others feed chosen milliseconds to Next on a local generator, so neither the clock
 * nor an earlier test affects their numbers.
 */
#include "runtime/GUIDGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/fake/PlatformFake.h"

using Quorvane::GUIDGenerator;

namespace {

constexpr uint64_t kLow9Bits = (1u << 9) - 1;

TEST(GUIDGenerator, BurstOf100000IdsIsDistinctAndIncreasingWithLow9BitsZero) {
    std::vector<uint64_t> ids(100000);
    for (uint64_t& id : ids)
        id = GUIDGenerator::GetUniqueID();
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(ids[i] & kLow9Bits, 0u) << "id " << i;
        if (i > 0) {
            ASSERT_GT(ids[i], ids[i - 1]) << "id " << i;
        }
    }
}

TEST(GUIDGenerator, BurstOnAClockThatStandsStillStaysDistinct) {
    Quorvane::PlatformFake fake;
    // Far ahead of the real clock, so the process-wide sequence moves there.
    const uint64_t ticks = 4102444800ull * 10000000ull; // 2100-01-01 in 100-ns ticks
    fake.SetSystemTime100ns(ticks);
    fake.SetSystemTimeStepPerRead(0);
    std::vector<uint64_t> ids(5000);
    for (uint64_t& id : ids)
        id = GUIDGenerator::GetUniqueID();
    // A millisecond is 10000 ticks of 100 ns. With the clock frozen, 1024 ids use up the counter,
    // and the 1025th has to borrow the next millisecond.
    const uint64_t millisecond = ticks / 10000;
    EXPECT_EQ(ids[0], millisecond << 19);
    EXPECT_EQ(ids[1023], (millisecond << 19) | (1023u << 9));
    EXPECT_EQ(ids[1024], (millisecond + 1) << 19);
    for (size_t i = 1; i < ids.size(); ++i)
        ASSERT_GT(ids[i], ids[i - 1]);
}

TEST(GUIDGenerator, IdsInOneMillisecondDifferBy512) {
    GUIDGenerator sequence;
    const uint64_t first = sequence.Next(1000);
    const uint64_t second = sequence.Next(1000);
    EXPECT_EQ(first, 1000u << 19);
    EXPECT_EQ(second - first, 512u);
}

TEST(GUIDGenerator, NewMillisecondRestartsTheCounter) {
    GUIDGenerator sequence;
    for (int i = 0; i < 10; ++i)
        sequence.Next(1000);
    const uint64_t id = sequence.Next(1001);
    EXPECT_EQ(id, 1001u << 19);
    EXPECT_EQ(id & ((1u << 19) - 1), 0u);
    EXPECT_EQ(sequence.Next(1001), (1001u << 19) | 512u);
}

TEST(GUIDGenerator, MillisecondOf1024IdsMovesOnToTheNextValue) {
    GUIDGenerator sequence;
    uint64_t last = 0;
    for (uint32_t i = 0; i < GUIDGenerator::kIdsPerMillisecond; ++i)
        last = sequence.Next(1000);
    // The last id is 524811776, and adding one more step of 512 gives 524812288, which is exactly
    // 1001 << 19.
    EXPECT_EQ(last, (1000u << 19) | (1023u << 9));
    EXPECT_EQ(sequence.Next(1000), 1001u << 19);
    // The clock catching up with the borrowed value continues its count.
    EXPECT_EQ(sequence.Next(1001), (1001u << 19) | 512u);
}

TEST(GUIDGenerator, ClockGoingBackKeepsIdsIncreasing) {
    GUIDGenerator sequence;
    const uint64_t a = sequence.Next(5000);
    // 4000 and 4999 both lie behind 5000, so an id built straight from either would be smaller
    // than a.
    const uint64_t b = sequence.Next(4000);
    const uint64_t c = sequence.Next(4999);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
}

} // namespace
