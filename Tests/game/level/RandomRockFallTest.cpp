// The cave's rock falls through the engine loop with a fixed seed (every pick makes
// a fresh engine, so a fixed seed picks the same child every time): toggles at the
// step that passes the interval, several in one long step, "Start" without emitter
// children, the blanket only started, and the obscurer flipped on its own clock. The
// pick itself from scripted draws, with the draws it makes again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/GameRandom.h"
#include "game/level/RandomRockFall.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "objects/GameObject.h"
#include "game/support/GameTestWorld.h"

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
    // The child a fresh engine from the fixed seed picks: its first value modulo n
    // (that value is far from the few the pick draws again).
    int Expected(int n) const {
        std::mt19937 engine(kSeed);
        const uint32_t v = engine();
        EXPECT_LT(v / n, 4294967295u / n);
        return static_cast<int>(v % n);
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

TEST(RandomRockFallPickTest, TakesTheDrawModuloNAndDrawsAgainOnlyAtTheTopOfTheRange) {
    struct Case {
        uint32_t mnCount;
        std::vector<uint32_t> maDraws;
        uint32_t mnPick;
        size_t mnDrawsUsed;
    };
    const Case cases[] = {
        {1, {}, 0, 0},                          // nothing drawn
        {3, {12345u}, 0, 1},                    // 12345 mod 3
        {3, {7u}, 1, 1},
        {3, {4294967295u, 8u}, 2, 2},           // 4294967295 / 3 is not below itself: again
        {6, {4294967291u}, 5, 1},               // just below the top: taken
        {6, {4294967292u, 13u}, 1, 2},          // the top 4 values of 6 are drawn again
        {6, {4294967295u, 4294967294u, 6u}, 0, 3},
        {2, {4294967295u}, 1, 1},               // 4294967295 mod 2 is n - 1: always taken
    };
    for (const Case& c : cases) {
        size_t used = 0;
        auto draw = [&] { return c.maDraws.at(used++); };
        EXPECT_EQ(RandomRockFall::PickIndex(draw, c.mnCount), c.mnPick) << c.mnCount << " " << c.maDraws.size();
        EXPECT_EQ(used, c.mnDrawsUsed) << c.mnCount << " " << c.maDraws.size();
    }
}
