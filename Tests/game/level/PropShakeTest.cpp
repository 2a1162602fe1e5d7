// The props' shared shake step as a table (intensity per step for a duration, the
// clock's wrap at 2 s, the mended duration of 0), then through the engine loop the
// props that restart a shake on a new hit and those that ignore it, and the sign of
// "Time" by the push's side.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/FallingPillar.h"
#include "game/level/IceEncasing.h"
#include "game/level/IcePillar.h"
#include "game/level/PropPulse.h"
#include "game/level/PropShake.h"
#include "game/level/RuneSwitch.h"
#include "game/level/VinesPlatform.h"
#include "graphics/SpriteRenderer.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::GameObject;
using Quorvane::PropShake;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;

// Each row hands the same intensity and duration to Start and to Step, because the fall per step
// is a share of the starting value: 8 over 1 s in steps of 0.25 s loses 8 * 0.25 / 1 = 2 each
// time.
TEST(PropShakeTest, IntensityFallsLinearlyOverTheDuration) {
    struct Case {
        const char* mpName;
        float mfIntensity, mfDuration, mfDt;
        std::vector<float> mIntensities; // after each step
        // Lags the intensity by one step: the step that reaches 0 or passes below it still reports
        // shaking, and the next one clears the flag. In the first row step 4 gives 0 with true,
        // step 5 gives 0 with false.
        std::vector<bool> mShaking;
    };
    const Case cases[] = {
        {"1 s in quarters", 8.0f, 1.0f, 0.25f, {6, 4, 2, 0, 0}, {true, true, true, true, false}},
        {"0.5 s in steps of 0.2: the last one overshoots below 0", 1.0f, 0.5f, 0.2f, {0.6f, 0.2f, -0.2f, -0.2f},
         {true, true, true, false}},
        {"no duration: over at once, without intensity", 5.0f, 0.0f, 0.1f, {0}, {false}},
        {"negative duration: the same", 5.0f, -1.0f, 0.1f, {0}, {false}},
        {"no intensity: over at once", 0.0f, 1.0f, 0.1f, {0}, {false}},
    };
    for (const Case& c : cases) {
        PropShake shake;
        bool shaking = false;
        // Starts away from 0 so that the check after Start proves the clock is reset and not
        // merely left alone.
        float clock = 1.5f;
        shake.Start(shaking, clock, c.mfIntensity, c.mfDuration);
        EXPECT_TRUE(shaking) << c.mpName;
        EXPECT_EQ(clock, 0.0f) << c.mpName;
        EXPECT_EQ(shake.GetIntensity(), c.mfIntensity) << c.mpName;
        for (size_t i = 0; i < c.mIntensities.size(); ++i) {
            shake.Step(shaking, clock, c.mfDt, c.mfIntensity, c.mfDuration);
            EXPECT_NEAR(shake.GetIntensity(), c.mIntensities[i], 1e-5f) << c.mpName << " step " << i;
            EXPECT_EQ(shaking, c.mShaking[i]) << c.mpName << " step " << i;
            // The clock also advances on the step that ends the shake. The longest row reaches 5 *
            // 0.25 = 1.25 s, below the wrap at 2 s, so a plain product is enough here.
            EXPECT_NEAR(clock, c.mfDt * float(i + 1), 1e-5f) << c.mpName;
        }
    }
}

TEST(PropShakeTest, ClockWrapsOnlyOncePastTwoSeconds) {
    struct Case {
        float mfClock, mfDt, mfAfter;
    };
    // Landing exactly on 2.0 is kept, so the wrap needs a value above 2. One advance takes off 2 a
    // single time: 0 + 5 gives 3, not 1, and a caller with very long steps can see a clock above
    // 2.
    for (const Case& c : {Case{1.5f, 0.5f, 2.0f}, Case{1.9f, 0.25f, 0.15f}, Case{0.0f, 5.0f, 3.0f}, Case{1.0f, 0.0f, 1.0f}}) {
        float clock = c.mfClock;
        PropShake::AdvanceClock(clock, c.mfDt);
        EXPECT_NEAR(clock, c.mfAfter, 1e-5f) << c.mfClock << " + " << c.mfDt;
    }
}

TEST(PropShakeTest, PulseWrapsAtTwoPiAndGlowsBetweenOneAndThreeTimes) {
    float phase = 6.0f;
    // The phase grows by 0.5 * 1.0 to 6.5, which is past two pi (about 6.283), so about 0.217
    // remains.
    Quorvane::PropPulse::Advance(phase, 0.5f, 1.0f);
    EXPECT_NEAR(phase, 6.5f - Quorvane::PropPulse::kTwoPi, 1e-5f);
    // Quarter turns, where the sine is 0, 1, 0 and -1. With an intensity of 2 the glow is
    // therefore 4, 6, 4 and 2.
    for (float p : {0.0f, 1.5707964f, 3.1415927f, 4.712389f})
        EXPECT_NEAR(Quorvane::PropPulse::Glow(p, 2.0f), (std::sin(p) + 2.0f) * 2.0f, 1e-5f);
    // The low point written as a plain number, so that the lower bound does not rest on the
    // formula repeated in the loop above.
    EXPECT_NEAR(Quorvane::PropPulse::Glow(4.712389f, 2.0f), 2.0f, 1e-5f);
}

namespace {

// One prop shaking in the loop: how it is hit, and its shake as it runs.
struct PropCase {
    const char* mpName;
    // True if a hit during a running shake sets the intensity back to full, false if that hit
    // leaves the running shake as it is.
    bool mbRestarts;
    // A function for each row because AttachBehaviour needs the concrete type at compile time.
    std::function<void(GameTestWorld&, GameObject&)> mAttach;
    const char* mpHit;
    bool mbForceMessage; // "TakeForce"(float, Vector2), else "TakeDamage"(float)
    std::function<float(GameObject&)> mIntensity;
};

// Finds the behaviour of type X on the object and reads its live intensity. The -1 for a missing
// behaviour matches none of the positive values expected below, so a prop that was not attached
// fails the test.
template <typename X>
float ShakeOf(GameObject& object) {
    for (Quorvane::Behaviour* behaviour : object.GetAllBehaviours())
        if (auto* prop = dynamic_cast<X*>(behaviour)) return prop->GetShake().GetIntensity();
    return -1.0f;
}

} // namespace

TEST(PropShakeTest, WhichPropsRestartOnANewHit) {
    const std::vector<PropCase> cases = {
        {"ice encasing", true, [](GameTestWorld& w, GameObject& o) { w.AttachBehaviour<Quorvane::IceEncasing>(o); },
         "TakeForce", true, ShakeOf<Quorvane::IceEncasing>},
        {"falling pillar", false,
         [](GameTestWorld& w, GameObject& o) { w.AttachBehaviour<Quorvane::FallingPillar>(o); }, "TakeDamage", false,
         ShakeOf<Quorvane::FallingPillar>},
        {"vines platform", false,
         [](GameTestWorld& w, GameObject& o) { w.AttachBehaviour<Quorvane::VinesPlatform>(o); }, "TakeForce", true,
         ShakeOf<Quorvane::VinesPlatform>},
        {"ice pillar", false, [](GameTestWorld& w, GameObject& o) { w.AttachBehaviour<Quorvane::IcePillar>(o); },
         "TakeDamage", false, ShakeOf<Quorvane::IcePillar>},
        {"rune switch", false, [](GameTestWorld& w, GameObject& o) { w.AttachBehaviour<Quorvane::RuneSwitch>(o); },
         "TakeForce", true, ShakeOf<Quorvane::RuneSwitch>},
    };
    for (const PropCase& c : cases) {
        GameTestWorld world;
        GameObject& prop = world.MakeObject("Prop");
        world.AttachSprite(prop);
        c.mAttach(world, prop);
        // Has to come before the tuning: values set earlier would be overwritten by a prop that
        // sets its own at Init.
        world.StartScene();
        // The same tuning for all (the ice sets its own at Init: 7 over 0.1 s).
        for (Quorvane::Behaviour* behaviour : prop.GetAllBehaviours()) {
            // A generic lambda, since the fields are reached through each concrete class. The ice
            // encasing has no branch below and runs on its own values, which are the same 7 over
            // 0.1 s.
            auto set = [](auto* p) {
                p->mfShakeIntensity = 7.0f;
                p->mfShakeDuration = 0.1f;
                p->mfFrequency = 10.0f;
            };
            if (auto* p = dynamic_cast<Quorvane::FallingPillar*>(behaviour)) set(p);
            if (auto* p = dynamic_cast<Quorvane::VinesPlatform*>(behaviour)) set(p);
            if (auto* p = dynamic_cast<Quorvane::IcePillar*>(behaviour)) set(p);
            if (auto* p = dynamic_cast<Quorvane::RuneSwitch*>(behaviour)) {
                set(p);
                // Far above the force of 1 sent by each hit, so the switch shakes without
                // breaking.
                p->mfBreakThreshhold = 100.0f;
            }
        }
        auto hit = [&] {
            if (c.mbForceMessage)
                world.Behaviours().SendMessage(&prop, c.mpHit, 1.0f, Math::Vector2(1.0f, 0.0f));
            else
                world.Behaviours().SendMessage(&prop, c.mpHit, 1.0f);
        };
        hit();
        world.Frame(3);
        const float before = c.mIntensity(prop);
        // Three frames of 1/64 s take 0.046875 s off the 0.1 s, which leaves about 3.72 of the 7.
        EXPECT_NEAR(before, 7.0f * (0.1f - 3 * GameTestWorld::kFrameSeconds) / 0.1f, 1e-4f) << c.mpName;
        hit();
        // Read with no frame in between, so a prop that ignores the hit must still show exactly
        // the value from before it.
        EXPECT_NEAR(c.mIntensity(prop), c.mbRestarts ? 7.0f : before, 1e-5f) << c.mpName;
        // Once over, every prop shakes again on the next hit.
        world.Frame(10);
        // Ten frames are about 0.156 s. Even a shake just restarted at full falls below 0 on its
        // 7th step and clears its flag on the 8th, so the new hit meets a prop at rest.
        hit();
        EXPECT_NEAR(c.mIntensity(prop), 7.0f, 1e-5f) << c.mpName;
    }
}

TEST(PropShakeTest, TimeRunsByThePushesSideWhereAPropKeepsASide) {
    struct Case {
        const char* mpName;
        bool mbVines;
        float mfDirectionX;
        float mfSign;
    };
    // The rune rows push with 0.5 and still expect a sign of 1: only the side of the push counts,
    // not its size.
    for (const Case& c : {Case{"vines, right", true, 1.0f, 1.0f}, Case{"vines, left", true, -1.0f, -1.0f},
                          Case{"rune, right", false, 0.5f, 1.0f}, Case{"rune, left", false, -0.5f, -1.0f}}) {
        GameTestWorld world;
        GameObject& prop = world.MakeObject("Prop");
        Quorvane::SpriteRenderer& sprite = world.AttachSprite(prop);
        if (c.mbVines) {
            auto& vines = world.AttachBehaviour<Quorvane::VinesPlatform>(prop);
            vines.mfShakeIntensity = 1.0f, vines.mfShakeDuration = 1.0f, vines.mfFrequency = 2.0f;
        } else {
            auto& rune = world.AttachBehaviour<Quorvane::RuneSwitch>(prop);
            rune.mfShakeIntensity = 1.0f, rune.mfShakeDuration = 1.0f, rune.mfFrequency = 2.0f;
        }
        world.StartScene();
        world.Behaviours().SendMessage(&prop, "TakeForce", 0.1f, Math::Vector2(c.mfDirectionX, 0.0f));
        world.Frame(4);
        // "Time" is sign * frequency * clock, here 2 * 4 / 64 = 0.125 either way. The shake lasts
        // 1 s, so it is still running after the four frames.
        EXPECT_NEAR(OverrideFloat(sprite, "Time"), c.mfSign * 2.0f * 4 * GameTestWorld::kFrameSeconds, 1e-5f)
            << c.mpName;
    }
}
