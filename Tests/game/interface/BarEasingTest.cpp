// The easing step of the bars: a target reached within 1e-7 settles, health falls
// at once and rises at its speed, stamina the other way round, the trailing zone
// follows a fall at its speed and a rise at once, the wave wraps at 2 s, and a full
// bar is uploaded as 1.1.
#include <gtest/gtest.h>

#include "game/interface/BarEasing.h"

using Quorvane::BarEasing;

namespace {

struct EaseCase {
    const char* what;
    bool riseSlowly; // health (true) or stamina (false)
    float shown, target, dt, speed;
    float shownAfter, targetAfter;
};

constexpr float kNone = BarEasing::kNoTarget;

} // namespace

TEST(BarEasing, EasesTowardTheTargetByTheRulesOfEachBar) {
    const EaseCase cases[] = {
        {"health falls at once", true, 1.0f, 0.6f, 0.1f, 1.0f, 0.6f, kNone},
        {"health rises at its speed", true, 0.6f, 1.0f, 0.1f, 1.0f, 0.7f, 1.0f},
        {"health rise overshoot lands", true, 0.95f, 1.0f, 0.1f, 1.0f, 1.0f, kNone},
        {"stamina falls at its speed", false, 1.0f, 0.2f, 0.1f, 1.0f, 0.9f, 0.2f},
        {"stamina fall overshoot lands", false, 0.25f, 0.2f, 0.1f, 1.0f, 0.2f, kNone},
        {"stamina rises at once", false, 0.2f, 0.9f, 0.1f, 1.0f, 0.9f, kNone},
        {"within 1e-7 settles", true, 0.5f, 0.50000002f, 0.1f, 1.0f, 0.50000002f, kNone},
        {"no target, no easing", true, 0.5f, kNone, 0.1f, 1.0f, 0.5f, kNone},
        {"target above 1 is no target", false, 0.5f, 1.5f, 0.1f, 1.0f, 0.5f, 1.5f},
        {"paused time still lands a fall", true, 0.8f, 0.3f, 0.0f, 1.0f, 0.3f, kNone},
        {"paused time holds a rise", true, 0.3f, 0.8f, 0.0f, 1.0f, 0.3f, 0.8f},
        // A step bigger than what is left lands on the target, not past it.
        {"health fall smaller than a step", true, 0.61f, 0.6f, 0.1f, 1.0f, 0.6f, kNone},
        {"stamina rise smaller than a step", false, 0.59f, 0.6f, 0.1f, 1.0f, 0.6f, kNone},
    };
    for (const EaseCase& c : cases) {
        float shown = c.shown, target = c.target;
        if (c.riseSlowly) BarEasing::EaseRiseSlowly(shown, target, c.dt, c.speed);
        else BarEasing::EaseFallSlowly(shown, target, c.dt, c.speed);
        EXPECT_FLOAT_EQ(shown, c.shownAfter) << c.what;
        EXPECT_FLOAT_EQ(target, c.targetAfter) << c.what;
    }
}

TEST(BarEasing, TrailingZoneFollowsAFallAtItsSpeedAndARiseAtOnce) {
    struct Case {
        float zone, shown, dt, speed, after;
    } const cases[] = {
        {1.0f, 0.6f, 0.1f, 1.0f, 0.9f},  {0.65f, 0.6f, 0.1f, 1.0f, 0.6f}, {0.6f, 0.9f, 0.1f, 1.0f, 0.9f},
        {0.6f, 0.6f, 0.1f, 1.0f, 0.6f},  {1.0f, 0.0f, 0.25f, 2.0f, 0.5f},
        // A rise landing just above the zone: the zone keeps up, never passes it.
        {0.990625f, 1.0f, 1.0f / 64, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float zone = c.zone;
        BarEasing::Trail(zone, c.shown, c.dt, c.speed);
        EXPECT_FLOAT_EQ(zone, c.after) << c.zone << " -> " << c.shown;
    }
}

TEST(BarEasing, WaveWrapsAtTwoAndFullBarsUploadAsOnePointOne) {
    float phase = 1.99f;
    BarEasing::AdvanceWave(phase, 0.005f);
    EXPECT_FLOAT_EQ(phase, 1.995f);
    BarEasing::AdvanceWave(phase, 0.015f);
    EXPECT_NEAR(phase, 0.01f, 1e-6f);
    float two = 1.5f;
    BarEasing::AdvanceWave(two, 0.5f);
    EXPECT_FLOAT_EQ(two, 2.0f); // only a phase above 2 wraps
    EXPECT_FLOAT_EQ(BarEasing::Uploaded(1.0f), 1.1f);
    EXPECT_FLOAT_EQ(BarEasing::Uploaded(0.99999994f), 1.1f);
    EXPECT_FLOAT_EQ(BarEasing::Uploaded(0.9999f), 0.9999f);
    EXPECT_FLOAT_EQ(BarEasing::Uploaded(0.0f), 0.0f);
}
