// TimeSystem on the fake clock: the frame measurement, the accumulator's 1 s rule,
// the fixed step it accepts, and the queue of timed callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/PlatformFake.h"
#include "runtime/TimeSystem.h"

using Quorvane::TimeSystem;

namespace {

// Checks TimeSystem to the nanosecond by moving a fake clock by hand. The fixture starts the clock
// at a non-zero time and calls PostInit, so each test begins with the last frame time equal to
// now. The callback tests queue Named objects, which write to this shared log when they fire and
// when they are destroyed, so one list shows both order and lifetime. SetUp empties the log before
// each test.
std::vector<std::string> gFired;

class Named : public TimeSystem::QueueObject {
public:
    Named(std::string name, int64_t due) : mStrName(std::move(name)) { mnDueTime = due; }
    ~Named() override { gFired.push_back("~" + mStrName); }
    void Fire() override { gFired.push_back(mStrName); }

private:
    std::string mStrName;
};

class TimeSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFired.clear();
        mPlatform.AdvanceNanoseconds(1000000000);
        mpTime = new TimeSystem();
        mpTime->LoadDefaults();
        mpTime->PostInit();
    }
    void TearDown() override { delete mpTime; }

    int64_t Now() { return static_cast<int64_t>(mPlatform.GetPerformanceCounter()); }

    Quorvane::PlatformFake mPlatform;
    TimeSystem* mpTime = nullptr;
};

} // namespace

TEST_F(TimeSystemTest, PostInitStartsCountingFromNow) {
    mpTime->SetAccumulator(123);
    mPlatform.AdvanceNanoseconds(5000);
    mpTime->PostInit();
    EXPECT_EQ(mpTime->GetAccumulator(), 0);
    EXPECT_EQ(mpTime->GetLastFrameTime(), Now());
}

// An interval of exactly 1 s still counts. One of 1.2 s adds nothing, yet the last frame time
// moves on. Had it stayed behind, the next 7 ns would measure as 1.200000007 s and be dropped as
// well.
TEST_F(TimeSystemTest, AdvanceTimeDropsIntervalsOverOneSecondWhole) {
    mPlatform.AdvanceNanoseconds(1000000000);
    mpTime->AdvanceTime();
    EXPECT_EQ(mpTime->GetAccumulator(), 1000000000);
    mPlatform.AdvanceNanoseconds(1200000000);
    mpTime->AdvanceTime();
    EXPECT_EQ(mpTime->GetAccumulator(), 1000000000);
    EXPECT_EQ(mpTime->GetLastFrameTime(), Now());
    mPlatform.AdvanceNanoseconds(7);
    mpTime->AdvanceTime();
    EXPECT_EQ(mpTime->GetAccumulator(), 1000000007);
}

// A dropped interval returns 0. With the fixed frame on, the clock is ignored: 5 s pass, but only
// the default frame length is returned and added.
TEST_F(TimeSystemTest, AdvanceTimeReturnsWhatItCounted) {
    mPlatform.AdvanceNanoseconds(40000000);
    EXPECT_EQ(mpTime->AdvanceTime(), 40000000);
    mPlatform.AdvanceNanoseconds(1000000001);
    EXPECT_EQ(mpTime->AdvanceTime(), 0);
    mpTime->SetFixedFrame(true);
    mPlatform.AdvanceNanoseconds(5000000000);
    EXPECT_EQ(mpTime->AdvanceTime(), TimeSystem::kDefaultFixedFrameNs);
    EXPECT_EQ(mpTime->GetAccumulator(), 40000000 + TimeSystem::kDefaultFixedFrameNs);
}

TEST_F(TimeSystemTest, ElapsedSecondsFromAStoredTime) {
    const int64_t stored = Now();
    mPlatform.AdvanceNanoseconds(250000000);
    EXPECT_FLOAT_EQ(mpTime->GetElapsedSeconds(stored), 0.25f);
}

// The comparison is strict: an accumulator equal to the step is not consumed, and one nanosecond
// more leaves a remainder of 1.
TEST_F(TimeSystemTest, ConsumeFixedStepNeedsMoreThanOneStep) {
    mpTime->SetAccumulator(TimeSystem::kDefaultFixedStep);
    EXPECT_FALSE(mpTime->ConsumeFixedStep());
    mpTime->SetAccumulator(TimeSystem::kDefaultFixedStep + 1);
    EXPECT_TRUE(mpTime->ConsumeFixedStep());
    EXPECT_EQ(mpTime->GetAccumulator(), 1);
}

// A refused step leaves the previous one in force. The minimum itself is the first value accepted.
TEST_F(TimeSystemTest, FixedStepsTooShortToRunAreRefused) {
    for (int64_t step : {int64_t(0), int64_t(-1), int64_t(1), TimeSystem::kMinFixedStep - 1}) {
        EXPECT_FALSE(mpTime->SetFixedStep(step)) << step;
        EXPECT_EQ(mpTime->GetFixedStep(), TimeSystem::kDefaultFixedStep);
    }
    EXPECT_TRUE(mpTime->SetFixedStep(TimeSystem::kMinFixedStep));
    EXPECT_EQ(mpTime->GetFixedStep(), TimeSystem::kMinFixedStep);
}

// Queued out of order on purpose. A callback due exactly now fires, and each object is destroyed
// before the next one fires. After 300 ns, a (100) and b (200) are due, while late stays queued.
TEST_F(TimeSystemTest, UpdateFiresDueCallbacksInDueOrderAndDestroysThem) {
    const int64_t now = Now();
    mpTime->QueueCallback(new Named("late", now + 2000000000));
    mpTime->QueueCallback(new Named("b", now + 200));
    mpTime->QueueCallback(new Named("a", now + 100));
    mpTime->QueueCallback(new Named("due", now));
    mpTime->Update(0.0f);
    EXPECT_EQ(gFired, (std::vector<std::string>{"due", "~due"}));
    mPlatform.AdvanceNanoseconds(300);
    mpTime->Update(0.0f);
    EXPECT_EQ(gFired, (std::vector<std::string>{"due", "~due", "a", "~a", "b", "~b"}));
    EXPECT_EQ(mpTime->GetQueuedCount(), 1u);
}

TEST_F(TimeSystemTest, ShutdownEmptiesTheQueueWithoutFiring) {
    Named* pending = new Named("pending", Now() + 1000);
    mpTime->QueueCallback(pending);
    mpTime->Shutdown();
    EXPECT_EQ(mpTime->GetQueuedCount(), 0u);
    // The empty log also shows that Shutdown did not destroy the object, since its destructor
    // would have added "~pending".
    EXPECT_TRUE(gFired.empty());
    delete pending; // no longer the queue's
}
