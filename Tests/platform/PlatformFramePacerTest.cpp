// The frame pacer on the fake back end, whose sleeps move its clock on: a fast
// frame is slept up to its period, a slow one is not, and a late frame starts a
// new count instead of being made up for.
#include <gtest/gtest.h>

#include "platform/PlatformFramePacer.h"
#include "platform/fake/PlatformFake.h"

using Quorvane::PlatformFake;
using Quorvane::PlatformFramePacer;

namespace {

constexpr int64_t kPeriod = PlatformFramePacer::kDefaultPeriod;

} // namespace

TEST(PlatformFramePacer, TheFirstFrameIsNotWaitedFor) {
    PlatformFake platform;
    PlatformFramePacer pacer;
    EXPECT_EQ(pacer.EndFrame(), 0);
    EXPECT_EQ(platform.GetSleepCount(), 0u);
}

TEST(PlatformFramePacer, AFastFrameIsSleptUpToItsPeriod) {
    PlatformFake platform;
    PlatformFramePacer pacer;
    pacer.EndFrame();
    platform.AdvanceNanoseconds(4000000);
    EXPECT_EQ(pacer.EndFrame(), kPeriod - 4000000);
    EXPECT_EQ(platform.GetSleptNanoseconds(), kPeriod - 4000000);
}

TEST(PlatformFramePacer, FramesOfNoWorkRunAtSixtyASecond) {
    PlatformFake platform;
    PlatformFramePacer pacer;
    pacer.EndFrame();
    const int64_t start = static_cast<int64_t>(platform.GetPerformanceCounter());
    for (int frame = 0; frame < 60; ++frame) {
        platform.AdvanceNanoseconds(100000); // a frame of 0.1 ms
        pacer.EndFrame();
    }
    EXPECT_EQ(static_cast<int64_t>(platform.GetPerformanceCounter()) - start, 60 * kPeriod);
}

TEST(PlatformFramePacer, ASlowFrameIsNotSleptAndALateOneIsNotMadeUpFor) {
    PlatformFake platform;
    PlatformFramePacer pacer;
    pacer.EndFrame();
    platform.AdvanceNanoseconds(kPeriod + 5000000);
    EXPECT_EQ(pacer.EndFrame(), 0);
    // The next period counts from the late frame's end, not from where it should have ended.
    platform.AdvanceNanoseconds(1000000);
    EXPECT_EQ(pacer.EndFrame(), kPeriod - 1000000);
}

TEST(PlatformFramePacer, APeriodOfZeroAndAResetStopTheWaiting) {
    PlatformFake platform;
    PlatformFramePacer pacer(0);
    pacer.EndFrame();
    EXPECT_EQ(pacer.EndFrame(), 0);
    pacer.SetPeriod(kPeriod);
    pacer.EndFrame();
    pacer.Reset();
    EXPECT_EQ(pacer.EndFrame(), 0);
    EXPECT_EQ(platform.GetSleepCount(), 0u);
}
