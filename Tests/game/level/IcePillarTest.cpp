// The ice pillar through the engine loop: the hero's hit shakes it, throws a burst and
// a taunt at the hero's height a quarter of its width left of its centre, and plays
// its crack (a hit while it shakes is ignored); only an "Enemy" running into it
// shatters it, once; mfDeathDelay later the pillar goes with every burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameRandom.h"
#include "game/level/IcePillar.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/Scene.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::AudioSource;
using Quorvane::GameObject;
using Quorvane::GameRandom;
using Quorvane::IcePillar;
using Quorvane::RigidBody;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;

namespace {

// The seed of every engine the props make while a test runs.
uint32_t gnPropSeed = 0;
// A plain function reading a global, so a test can give the next engine another seed by assigning
// gnPropSeed.
uint32_t PropSeed() { return gnPropSeed; }

class IcePillarTest : public ::testing::Test {
protected:
    // Builds a pillar 200 wide and 400 high centred at x = 500, with a "Shatter" child whose
    // particles start switched off, so the shatter test can see them come on. The tuning is set
    // before the scene starts and, as the shake and delay tests show, it is the one in use.
    void SetUp() override {
        gnPropSeed = 77u;
        mpPreviousSeed = GameRandom::SetSeedSource(&PropSeed);
        QuorvaneTest::WriteIcePrefabs(mWorld);
        QuorvaneTest::WriteSounds(mWorld, {"SFX_IceBreakable.wav", "SFX_CinematicPillarShatter.wav"});
        mpPillar = &mWorld.MakeObject("IcePillar", nullptr, 500.0f, 0.0f);
        mpPillar->GetTransform().SetScale(200.0f, 400.0f, 1.0f);
        mpShatter = &mWorld.MakeObject("Shatter", mpPillar);
        mpParticles = &mWorld.Attach<Quorvane::ParticleEmitter>(*mpShatter);
        mpParticles->SetActive(false);
        mpSprite = &mWorld.AttachSprite(*mpPillar);
        mWorld.AttachBox(*mpPillar, false);
        // The box is solid and the pillar has a static body, so a runner's contact arrives as a
        // collision and does not push the pillar away.
        QuorvaneTest::AttachStaticBody(mWorld, *mpPillar);
        mpSound = &mWorld.Attach<AudioSource>(*mpPillar);
        mpBehaviour = &mWorld.AttachBehaviour<IcePillar>(*mpPillar);
        mpBehaviour->mfShakeDuration = 1.0f;
        mpBehaviour->mfShakeIntensity = 3.0f;
        mpBehaviour->mfFrequency = 2.0f;
        mpBehaviour->mfDeathDelay = 1.0f;
        mWorld.StartScene();
        mWorld.Frame();
    }
    // Restores the shared source, so engines made by later tests do not start from this fixture's
    // seed.
    void TearDown() override { GameRandom::SetSeedSource(mpPreviousSeed); }
    GameRandom::SeedSource mpPreviousSeed = nullptr;

    void Hit() { mWorld.Behaviours().SendMessage(mpPillar, "TakeDamage", 10.0f); }
    // Makes a solid body far to the right at x = 3000, clear of the pillar, which spans 400 to
    // 600. Gravity is off so that it stays at height 0 until RunInto moves it. A null tag leaves
    // it without any, as for the rock.
    GameObject& MakeRunner(const char* name, const char* tag) {
        GameObject& runner = mWorld.MakeObject(name, nullptr, 3000.0f, 0.0f);
        runner.GetTransform().SetScale(60.0f, 60.0f, 1.0f);
        if (tag) runner.AddTag(tag);
        mWorld.AttachBox(runner, false);
        mWorld.Attach<RigidBody>(runner).Set_ToggleGravity(false);
        return runner;
    }
    // At x = 560 a runner 60 wide covers 530 to 590, well inside the pillar. The frames give the
    // physics time to find the overlap and report it.
    void RunInto(GameObject& runner) {
        GameTestWorld::Place(runner, 560.0f, 0.0f);
        mWorld.Frame(3);
    }
    // Objects marked for removal are left out. The pointers are good only while their objects
    // live, so the tests call this again after running frames.
    std::vector<GameObject*> Live(const char* name) {
        std::vector<GameObject*> found;
        for (GameObject& object : mWorld.CurrentScene().GetAllObjects())
            if (object.GetName() == name && !(object.GetFlags() & Quorvane::eObjFlag_Remove)) found.push_back(&object);
        return found;
    }

    GameTestWorld mWorld;
    // The 77 is the hero's height, which the burst and the taunt have to take over. The pillar
    // stands at height 0, so its own y cannot pass for it.
    PropsScene mScene{mWorld, -3000.0f, 77.0f};
    GameObject* mpPillar = nullptr;
    GameObject* mpShatter = nullptr;
    Quorvane::ParticleEmitter* mpParticles = nullptr;
    Quorvane::SpriteRenderer* mpSprite = nullptr;
    AudioSource* mpSound = nullptr;
    IcePillar* mpBehaviour = nullptr;
};

} // namespace

// Only the size changes on Init: the object stays in place as a child, ready for the particles the
// shatter switches on.
TEST_F(IcePillarTest, InitShrinksTheShatterChildOutOfSight) {
    const Math::Vector4 scale = mpShatter->GetTransform().GetScale();
    EXPECT_FLOAT_EQ(scale[0], 0.001f);
    EXPECT_FLOAT_EQ(scale[1], 0.001f);
}

TEST_F(IcePillarTest, HitThrowsBurstAndTauntAtTheHerosHeight) {
    Hit();
    // x = 500 - 0.25 x 200; y is the hero's.
    const std::vector<GameObject*> bursts = Live("IceExplosionSmall");
    const std::vector<GameObject*> counters = Live("DamageCounter");
    ASSERT_EQ(bursts.size(), 1u);
    ASSERT_EQ(counters.size(), 1u);
    // The positions are read before a frame runs, so the taunt's velocity has not moved it yet.
    const Math::Vector4 b = bursts[0]->GetTransform().GetGlobalPosition();
    const Math::Vector4 c = counters[0]->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(b[0], 450.0f);
    EXPECT_FLOAT_EQ(b[1], 77.0f);
    EXPECT_FLOAT_EQ(b[2], 30.0f);
    EXPECT_FLOAT_EQ(c[0], 450.0f);
    EXPECT_FLOAT_EQ(c[1], 77.0f);
    // The taunt sits one unit of z apart from the burst, which is at 30, though both share x and
    // y.
    EXPECT_FLOAT_EQ(c[2], 31.0f);
    EXPECT_EQ(mpBehaviour->GetBursts().size(), 1u);

    // The draws of one fixed engine, in order: the taunt, the side, the pitch, the frequency.
    std::mt19937 engine(77u);
    // Each draw advances the engine, so swapping two of them would change every later value. The
    // standard does not fix how uniform_int_distribution maps an engine's output, so the test uses
    // the library's own instead of written-out results.
    const int taunt = std::uniform_int_distribution<int>(0, 2)(engine);
    const int side = std::uniform_int_distribution<int>(-3, 3)(engine);
    const float u1 = std::generate_canonical<float, 24>(engine);
    const float u2 = std::generate_canonical<float, 24>(engine);
    EXPECT_EQ(std::string(counters[0]->GetComponent<Quorvane::TextRenderer>()->GetText().c_str()),
              IcePillar::kTaunts[taunt]);
    const Math::Vector4 v = counters[0]->GetComponent<RigidBody>()->GetLinearVelocity();
    // The side is a whole number from -3 to 3 with both ends possible: -2 gives -200 and 0 throws
    // the taunt straight up. The upward speed is exactly 1200 because gravity has had no frame to
    // act.
    EXPECT_FLOAT_EQ(v[0], 100.0f * float(side));
    EXPECT_FLOAT_EQ(v[1], 1200.0f);
    // With u1 = 0.5 the pitch is 1.5 + 0.75 = 2.25, and with u2 = 0.5 the frequency is 1.5.
    EXPECT_FLOAT_EQ(mpSound->GetPitch(), 1.5f + 1.5f * u1);
    EXPECT_FLOAT_EQ(mpSound->GetFrequency(), 1.0f + u2);
    EXPECT_NE(mpSound->GetFileName().find("SFX_IceBreakable.wav"), std::string::npos);

    // The shake runs: 3 falling over 1 s, "Time" at twice the clock.
    mWorld.Frame(32);
    // 32 frames are 0.5 s, half of the 1 s shake: the intensity is 3 x 0.5 = 1.5 and "Time" is 2 x
    // 0.5 = 1.
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Intensity"), 1.5f, 1e-4f);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Time"), 1.0f, 1e-4f);
}

TEST_F(IcePillarTest, HitWhileShakingIsIgnoredAndTauntsStayWithinTheirSet) {
    Hit();
    mWorld.Frame(6); // about 0.1 s
    Hit();
    // The second hit came within the 1 s shake, so it left neither a new burst nor a new taunt.
    EXPECT_EQ(Live("IceExplosionSmall").size(), 1u);
    EXPECT_EQ(Live("DamageCounter").size(), 1u);
    // Other seeds: always one of the three texts, thrown up at 1200 and sideways by
    // a multiple of 100 between -300 and 300.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // 70 frames are about 1.09 s, just past the shake, so the hit below is accepted. A shorter
        // wait would have it ignored and the loop would check only old taunts.
        mWorld.Frame(70);
        ASSERT_FALSE(mpBehaviour->IsShaking());
        gnPropSeed = seed;
        Hit();
        // Taunts of earlier hits may still be alive here, and the text check holds for them as
        // well.
        for (GameObject* counter : Live("DamageCounter")) {
            const std::string text = counter->GetComponent<Quorvane::TextRenderer>()->GetText().c_str();
            EXPECT_TRUE(text == IcePillar::kTaunts[0] || text == IcePillar::kTaunts[1] || text == IcePillar::kTaunts[2]);
            const float vx = counter->GetComponent<RigidBody>()->GetLinearVelocity()[0];
            // Only the taunt just thrown still rises at exactly 1200, since gravity has changed
            // the speed of the older ones.
            if (counter->GetComponent<RigidBody>()->GetLinearVelocity()[1] != 1200.0f) continue; // an older one
            EXPECT_LE(std::abs(vx), 300.0f);
            // Multiples of 100 this small are exact in a float, so the remainder can be compared
            // with 0. A negative speed gives -0, which compares equal too.
            EXPECT_EQ(std::fmod(vx, 100.0f), 0.0f);
        }
        EXPECT_GE(mpSound->GetPitch(), 1.5f);
        EXPECT_LT(mpSound->GetPitch(), 3.0f);
        EXPECT_GE(mpSound->GetFrequency(), 1.0f);
        EXPECT_LT(mpSound->GetFrequency(), 2.0f);
    }
}

TEST_F(IcePillarTest, OnlyAnEnemyShattersItAndOnlyOnce) {
    GameObject& hero = *mScene.mpHero;
    // The hero goes first and then an untagged rock: both really touch the pillar, so the tag
    // alone separates them from the goblin.
    RunInto(hero);
    GameObject& rock = MakeRunner("Rock", nullptr);
    RunInto(rock);
    EXPECT_FALSE(mpBehaviour->IsShattered());
    EXPECT_TRUE(mScene.CameraLog().empty());
    // The rock is taken away so that the contact which shatters the pillar can only come from the
    // goblin.
    GameTestWorld::Place(rock, 3000.0f, 0.0f);

    GameObject& goblin = MakeRunner("Goblin", "Enemy");
    RunInto(goblin);
    ASSERT_TRUE(mpBehaviour->IsShattered());
    // The whole log is compared, so the shatter has to shake the camera exactly once, and the
    // earlier contacts not at all.
    EXPECT_EQ(mScene.CameraLog(), (std::vector<std::string>{"InvokeShake(500, 40, 32, 2)"}));
    EXPECT_TRUE(mpParticles->IsActive());
    // The sprite and the collider go off at once while the pillar object lives on for its delay,
    // which lets the particles and the sound play.
    EXPECT_FALSE(mpSprite->IsActive());
    EXPECT_FALSE(mpPillar->GetComponent<Quorvane::Convex>()->IsActive());
    EXPECT_NE(mpSound->GetFileName().find("SFX_CinematicPillarShatter.wav"), std::string::npos);
    EXPECT_FLOAT_EQ(mpSound->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(mpSound->GetFrequency(), 1.0f);
    EXPECT_FLOAT_EQ(mpSound->GetPitch(), 0.9f);

    // A second enemy contact changes nothing.
    mpBehaviour->OnCollisionEnter(Quorvane::CollisionEvent(mpPillar, &goblin));
    // The contact is handed over directly, because the collider is off by now and the physics
    // could not report one. The log still holds a single shake.
    EXPECT_EQ(mScene.CameraLog().size(), 1u);
}

TEST_F(IcePillarTest, GoesAfterTheDelayWithEveryBurstStillAlive) {
    Hit();
    // Waits out the 1 s shake, as the second hit would otherwise be ignored and there would be one
    // burst instead of two.
    mWorld.Frame(70);
    Hit();
    // This frame writes an intensity from the second shake, the value that has to stay frozen
    // after the shatter.
    mWorld.Frame();
    ASSERT_EQ(Live("IceExplosionSmall").size(), 2u);
    const uint64_t pillar = mpPillar->GetID();
    // The event is made by hand, so the goblin can stay at x = 3000 and the delay starts at a
    // known frame.
    mpBehaviour->OnCollisionEnter(Quorvane::CollisionEvent(mpPillar, &MakeRunner("Goblin", "Enemy")));
    // The shake that ran stops advancing.
    const float intensity = OverrideFloat(*mpSprite, "Intensity");
    mWorld.Frame(64); // the delay reaches 0 exactly
    // The shake had 63 frames left, so 64 more would have ended it. An unchanged value shows that
    // it is no longer updated.
    EXPECT_EQ(OverrideFloat(*mpSprite, "Intensity"), intensity);
    // A delay of exactly 0 does not remove the pillar yet; it takes the next frame, which brings
    // it below 0.
    EXPECT_NE(mWorld.Scenes().FindGameObject(pillar), nullptr);
    EXPECT_EQ(Live("IceExplosionSmall").size(), 2u);
    mWorld.Frame();
    EXPECT_EQ(mWorld.Scenes().FindGameObject(pillar), nullptr);
    // The bursts are separate objects, so they would outlive the pillar if it did not take them
    // along.
    EXPECT_TRUE(Live("IceExplosionSmall").empty());
}
