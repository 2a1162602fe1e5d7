/*
 * Checks how raw counter readings become nanoseconds and how the fake and SDL backends supply
 * them. PlatformClock's static calls take no backend argument, so a test that needs controlled
 * time creates a PlatformFake first and then sees its values through PlatformClock. Two SDL tests
 * query their own PlatformSdl object directly, and the last test reads the backend that
 * Platform::Get() returns with no fake alive.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/PlatformClock.h"
#include "platform/fake/PlatformFake.h"
#include "platform/sdl/PlatformSdl.h"

using namespace Quorvane;

TEST(PlatformClock, CombinesCounterAndFrequencyIntoNanoseconds) {
    struct Case {
        uint64_t mnCounter;
        uint64_t mnFrequency;
        int64_t mnExpected;
    };
    // Each expected value is counter x 1e9 / frequency rounded down, or 0 for a zero frequency. At
    // 10 MHz, 10000001 counts are one whole second plus one count, so 1000000000 + 100. The extra
    // count after seven days at 2.4 GHz is worth under half a nanosecond and truncates to 0.
    const Case cases[] = {
        {0, 1000000000ull, 0},
        {1234567890123ull, 1000000000ull, 1234567890123ll},
        // A 10 MHz counter, as Windows usually reports: 100 ns per count.
        {10000000ull, 10000000ull, 1000000000ll},
        {10000001ull, 10000000ull, 1000000100ll},
        {123456789012345ull, 10000000ull, 12345678901234500ll},
        // 3 counts per second: the remainder part is truncated.
        {4, 3, 1333333333ll},
        {5, 3, 1666666666ll},
        // Seven days of a 2.4 GHz counter: the naive counter x 1e9 would overflow.
        {2400000000ull * 604800ull + 1, 2400000000ull, 604800000000000ll + 0},
        // A rate so high that remainder x 1e9 passes 64 bits.
        {99999999999ull, 100000000000ull, 999999999ll},
        // No rate: no time.
        {12345, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformClock::CounterToNanoseconds(c.mnCounter, c.mnFrequency), c.mnExpected)
            << c.mnCounter << " at " << c.mnFrequency;
    }
}

TEST(PlatformClock, FakeClockMovesOnlyWhenTold) {
    PlatformFake fake;
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 0);
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 0);
    fake.AdvanceNanoseconds(20000000);
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 20000000);
    // Advances add up: 20000000 + 16666667 = 36666667. The fake starts at 1e9 counts per second,
    // so the raw counter shows the same number.
    fake.AdvanceNanoseconds(16666667);
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 36666667);
    EXPECT_EQ(PlatformClock::GetPerformanceCounter(), 36666667u);
    EXPECT_EQ(PlatformClock::GetPerformanceFrequency(), 1000000000u);
}

TEST(PlatformClock, FakeClockAtAnotherRateRoundsToWholeCounts) {
    PlatformFake fake;
    fake.SetFrequency(10000000);
    fake.SetCounter(0);
    fake.AdvanceNanoseconds(1000000000);
    EXPECT_EQ(fake.GetPerformanceCounter(), 10000000u);
    fake.AdvanceNanoseconds(149); // 1.49 counts
    EXPECT_EQ(fake.GetPerformanceCounter(), 10000001u);
    // The time is derived from whole counts, 10000001 x 100 ns, so the odd 49 ns do not show.
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 1000000100);
    fake.AdvanceNanoseconds(-100);
    EXPECT_EQ(PlatformClock::NowNanoseconds(), 1000000000);
}

TEST(PlatformClock, FakeSystemClockStepsPerRead) {
    PlatformFake fake;
    fake.SetSystemTime100ns(17000000000000000ull);
    EXPECT_EQ(PlatformClock::SystemTime100ns(), 17000000000000000ull);
    EXPECT_EQ(PlatformClock::SystemTime100ns(), 17000000000000000ull);
    fake.SetSystemTimeStepPerRead(10000); // one millisecond per read
    // The step takes effect after a read: this one still returns the set time, the next is 10000
    // ticks later.
    EXPECT_EQ(PlatformClock::SystemTime100ns(), 17000000000000000ull);
    EXPECT_EQ(PlatformClock::SystemTime100ns(), 17000000000010000ull);
}

TEST(PlatformClock, SdlSteadyClockNeverGoesBack) {
    PlatformSdl sdl;
    EXPECT_EQ(sdl.GetPerformanceFrequency(), 1000000000u);
    uint64_t previous = sdl.GetPerformanceCounter();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = sdl.GetPerformanceCounter();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TEST(PlatformClock, SdlSystemClockCountsHundredNanosecondTicksSince1970) {
    PlatformSdl sdl;
    using namespace std::chrono;
    const auto before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const uint64_t ticks = sdl.GetSystemTime100ns();
    const auto after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Ten ticks make a microsecond. The division rounds down as duration_cast does, so the bounds
    // hold even if all three reads share one microsecond.
    EXPECT_GE(ticks / 10, static_cast<uint64_t>(before));
    EXPECT_LE(ticks / 10, static_cast<uint64_t>(after));
}

TEST(PlatformClock, DefaultBackendIsSdl) {
    EXPECT_STREQ(Platform::Get().GetName(), "sdl");
    const int64_t a = PlatformClock::NowNanoseconds();
    const int64_t b = PlatformClock::NowNanoseconds();
    EXPECT_LE(a, b);
}
