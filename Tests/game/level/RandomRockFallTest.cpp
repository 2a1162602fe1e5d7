// The cave's rock falls through the engine loop with a fixed seed (every pick makes
// a fresh engine, so a fixed seed picks the same child every time): toggles at the
// step that passes the interval, several in one long step, "Start" without emitter
// children, the blanket only started, and the obscurer flipped on its own clock.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/GameRandom.h"
#include "game/level/RandomRockFall.h"
#include "graphics/Emitter.h"
#include "graphics/ParticleEmitter.h"
#include "objects/GameObject.h"
#include "support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::ParticleEmitter;
using Quorvane::RandomRockFall;
using QuorvaneTest::GameTestWorld;

namespace {

constexpr uint32_t kSeed = 12345u;
uint32_t FixedSeed() { return kSeed; }

class RandomRockFallTest : public ::testing::Test {
protected:
    void SetUp() override { mpPreviousSeed = Quorvane::GameRandom::SetSeedSource(&FixedSeed); }
    void TearDown() override { Quorvane::GameRandom::SetSeedSource(mpPreviousSeed); }

    ParticleEmitter& WithEmitters(GameObject& object, int count, bool on) {
        ParticleEmitter& particles = mWorld.Attach<ParticleEmitter>(object);
        for (int i = 0; i < count; ++i) {
            particles.GetEmitters().EmplaceBack(&particles);
            if (on) particles.GetEmitters().back().StartEmission();
        }
        return particles;
    }
    RandomRockFall& Build(int children) {
        mpController = &mWorld.MakeObject("RockFallController");
        for (int i = 0; i < children; ++i) {
            GameObject& rocks = mWorld.MakeObject("Rocks", mpController);
            WithEmitters(rocks, 2, true);
            maRocks.push_back(&rocks);
        }
        mWorld.MakeObject("NoEmitter", mpController);
        RandomRockFall& fall = mWorld.AttachBehaviour<RandomRockFall>(*mpController);
        mWorld.StartScene();
        // The emitters' own Init (after the behaviours') may start them: stop again.
        fall.Init();
        // Pooled components may move while others are made: taken once all exist.
        // In the controller's list order, which the pick indexes.
        for (GameObject* rocks : fall.GetEmitterChildren()) maChildren.push_back(rocks->GetComponent<ParticleEmitter>());
        return fall;
    }
    static bool AllOn(const ParticleEmitter& p, bool on) {
        for (const auto& e : p.GetEmitters())
            if (e.IsAlive() != on) return false;
        return true;
    }
    // The child a fresh engine from the fixed seed picks.
    int Expected(int n) const {
        std::mt19937 engine(kSeed);
        return std::uniform_int_distribution<int>(0, n - 1)(engine);
    }

    Quorvane::GameRandom::SeedSource mpPreviousSeed = nullptr;
    GameTestWorld mWorld;
    GameObject* mpController = nullptr;
    std::vector<GameObject*> maRocks;
    std::vector<ParticleEmitter*> maChildren;
};

} // namespace

TEST_F(RandomRockFallTest, TogglesTheSameChildAtEachIntervalWithAFixedSeed) {
    RandomRockFall& fall = Build(3);
    ASSERT_EQ(fall.GetEmitterChildren().size(), 3u);
    for (ParticleEmitter* p : maChildren) EXPECT_TRUE(AllOn(*p, false));  // Init stops all
    mWorld.Behaviours().SendMessage(mpController, "Start");
    EXPECT_TRUE(fall.mbOn);
    const int k = Expected(3);
    // 1 s is 50 steps of 20 ms: the toggle comes on the step that passes it.
    mWorld.FramesUntil([&] { return AllOn(*maChildren[k], true); }, 200);
    EXPECT_NEAR(fall.GetIntervalTimer(), 0.0f, 0.021f);
    for (int i = 0; i < 3; ++i) {
        if (i != k) {
            EXPECT_TRUE(AllOn(*maChildren[i], false)) << i;
        }
    }
    // Picked again at the next interval: off again.
    mWorld.FramesUntil([&] { return AllOn(*maChildren[k], false); }, 200);

    // A long step makes two toggles and keeps the remainder.
    fall.FixedUpdate(2.5f);
    EXPECT_TRUE(AllOn(*maChildren[k], false));
    EXPECT_NEAR(fall.GetIntervalTimer(), 0.5f, 0.021f);
    mWorld.Behaviours().SendMessage(mpController, "Stop");
    mWorld.Frame(200);
    EXPECT_TRUE(AllOn(*maChildren[k], false));
}

TEST_F(RandomRockFallTest, StartWithoutEmitterChildrenStaysOff) {
    RandomRockFall& fall = Build(0);
    mWorld.Behaviours().SendMessage(mpController, "Start");
    EXPECT_FALSE(fall.mbOn);
}

TEST_F(RandomRockFallTest, BlanketIsOnlyStartedAndTheObscurerFlipsOnItsClock) {
    GameObject& blanket = mWorld.MakeObject("BlanketFall");
    WithEmitters(blanket, 2, false);
    GameObject& obscurer = mWorld.MakeObject("Obscurer");
    WithEmitters(obscurer, 2, false);
    RandomRockFall& fall = Build(1);
    ParticleEmitter& blanketEmitters = *blanket.GetComponent<ParticleEmitter>();
    ParticleEmitter& obscurerEmitters = *obscurer.GetComponent<ParticleEmitter>();
    blanketEmitters.GetEmitters()[0].StopEmission();
    blanketEmitters.GetEmitters()[1].StartEmission();
    obscurerEmitters.GetEmitters()[0].StartEmission();
    obscurerEmitters.GetEmitters()[1].StopEmission();
    mWorld.Behaviours().SendMessage(mpController, "BlanketStart");
    mWorld.Behaviours().SendMessage(mpController, "BlanketStart");
    EXPECT_TRUE(AllOn(blanketEmitters, true));
    mWorld.Behaviours().SendMessage(mpController, "BlanketStop");
    EXPECT_TRUE(AllOn(blanketEmitters, false));

    fall.mfObscureInterval = 0.5f;
    mWorld.Behaviours().SendMessage(mpController, "StartObscurer");
    fall.FixedUpdate(0.6f);
    // Each emitter flips on its own.
    EXPECT_FALSE(obscurerEmitters.GetEmitters()[0].IsAlive());
    EXPECT_TRUE(obscurerEmitters.GetEmitters()[1].IsAlive());
    // An interval of 0 does not loop for ever.
    fall.mfInterval = 0.0f;
    fall.mbOn = true;
    fall.FixedUpdate(0.02f);
    EXPECT_TRUE(AllOn(*maChildren[0], true));
}
