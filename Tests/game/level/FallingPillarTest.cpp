// The falling pillar through the engine loop: hits shake it, the force blast topples
// its parent's body ever faster, a "PillarStopper" stops it (stopper made static,
// velocities zeroed, collider rescaled, the pad rumbles, the camera shakes) while
// other contacts do nothing; the sheet "Interactable" takes over the stored tuning;
// a fall duration of 0 still gives a finite push.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/FallingPillar.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::FallingPillar;
using Quorvane::GameObject;
using Quorvane::RigidBody;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;

namespace {

constexpr float kDt = GameTestWorld::kFrameSeconds;

class FallingPillarTest : public ::testing::Test {
protected:
    // The pillar: a dynamic parent body at its base (no gravity, no damping, never
    // asleep) and the child with the sprite, the polygon collider and the behaviour.
    // The child carries a static body of its own, as a collider without one would
    // only report triggers.
    void Build(bool withSheet) {
        if (withSheet) QuorvaneTest::InstallInteractableSheet(mWorld);
        mpBase = &mWorld.MakeObject("Pillar", nullptr, 0.0f, -900.0f);
        mpBody = &mWorld.Attach<RigidBody>(*mpBase);
        mpBody->Set_ToggleGravity(false);
        mpBody->SetAngularDamping(0.0f);
        mpBody->SetLinearDamping(Math::Vector2(0.0f, 0.0f), false);
        mpBody->SetMaySleep(false);
        mpTop = &mWorld.MakeObject("PillarTop", mpBase, 0.0f, 150.0f);
        mpTop->GetTransform().SetScale(50.0f, 300.0f, 1.0f);
        mpSprite = &mWorld.AttachSprite(*mpTop);
        mWorld.AttachBox(*mpTop, false);
        QuorvaneTest::AttachStaticBody(mWorld, *mpTop);
        mpPillar = &mWorld.AttachBehaviour<FallingPillar>(*mpTop);
        mpPillar->mfShakeIntensity = 2.0f;
        mpPillar->mfShakeDuration = 1.0f;
        mpPillar->mfFrequency = 10.0f;
        mpPillar->mfFallDuration = 1.0f;
        mpPillar->mfFallSpeed = 5.0f;
    }
    void Start() {
        mWorld.StartScene();
        mWorld.Frame();
    }
    // A box well to the right, moved onto the pillar's top when needed.
    GameObject& MakeBlock(const char* name, bool stopper) {
        GameObject& block = mWorld.MakeObject(name, nullptr, 2000.0f, 0.0f);
        block.GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        if (stopper) block.AddTag("PillarStopper");
        mWorld.AttachBox(block, false);
        RigidBody& body = mWorld.Attach<RigidBody>(block);
        body.Set_ToggleGravity(false);
        return block;
    }
    template <typename... Args>
    void Send(const char* name, Args... args) {
        mWorld.Behaviours().SendMessage(mpTop, name, args...);
    }
    float Spin() const { return mpBody->GetAngularVelocity()[2]; }
    Math::Vector4 ColliderScale() const { return mpTop->GetComponent<Quorvane::Convex>()->GetScale(); }

    GameTestWorld mWorld;
    PropsScene mScene{mWorld};
    GameObject* mpBase = nullptr;
    GameObject* mpTop = nullptr;
    RigidBody* mpBody = nullptr;
    Quorvane::SpriteRenderer* mpSprite = nullptr;
    FallingPillar* mpPillar = nullptr;
};

} // namespace

TEST_F(FallingPillarTest, ToppleImpulseGrowsWithTheTimeSinceTheBlast) {
    Build(false);
    Start();
    Send("ExecuteMechanic");
    std::vector<float> pushes;
    for (int i = 0; i < 64; ++i) {
        const float before = Spin();
        mWorld.Frame();
        pushes.push_back(before - Spin());
    }
    // Clockwise, mass x dt x k per frame through the inverse inertia, k = 2 x t / 1 s.
    const float perUnitK = mpBody->GetMass() * kDt * mpBody->GetInverseInertia();
    for (int frame : {1, 16, 32, 64})
        EXPECT_NEAR(pushes[frame - 1], perUnitK * 2.0f * float(frame) * kDt, 1e-6f) << "frame " << frame;
    EXPECT_NEAR(pushes[63] / pushes[31], 2.0f, 1e-4f);
    EXPECT_LT(Spin(), 0.0f);
    // The base turned clockwise with it.
    EXPECT_LT(mpBase->GetTransform().GetGlobalRotation().ToEuler()[2], 0.0f);
}

TEST_F(FallingPillarTest, ZeroFallDurationPushesSteadilyInsteadOfWithoutLimit) {
    Build(false);
    mpPillar->mfFallDuration = 0.0f;
    Start();
    Send("ExecuteMechanic");
    const float perFrame = mpBody->GetMass() * kDt * 2.0f * mpBody->GetInverseInertia();
    for (int i = 0; i < 10; ++i) {
        const float before = Spin();
        mWorld.Frame();
        ASSERT_TRUE(std::isfinite(Spin()));
        EXPECT_NEAR(before - Spin(), perFrame, 1e-6f);
    }
    EXPECT_FLOAT_EQ(mpPillar->GetToppleFactor(), 2.0f);
}

TEST_F(FallingPillarTest, StopperEndsTheToppleForGood) {
    Build(false);
    GameObject& stopper = MakeBlock("Stopper", true);
    Start();
    Send("ExecuteMechanic");
    mWorld.Frame(10);
    ASSERT_LT(Spin(), 0.0f);
    const size_t rumblesBefore = mWorld.Pad().GetMotorHistory().size();

    GameTestWorld::Place(stopper, 0.0f, -600.0f);
    ASSERT_GT(mWorld.FramesUntil([&] { return mpPillar->IsLanded(); }, 4), 0);
    EXPECT_TRUE(stopper.GetComponent<RigidBody>()->Get_IsStaticState());
    EXPECT_EQ(Spin(), 0.0f);
    EXPECT_EQ(mpBody->GetLinearVelocity()[0], 0.0f);
    EXPECT_EQ(mpBody->GetLinearVelocity()[1], 0.0f);
    const Math::Vector4 scale = ColliderScale();
    EXPECT_FLOAT_EQ(scale[0], 0.89f);
    EXPECT_FLOAT_EQ(scale[1], 0.55f);
    EXPECT_FLOAT_EQ(scale[2], 1.0f);
    EXPECT_EQ(mScene.CameraLog(), (std::vector<std::string>{"InvokeShake(0.6, 40, 32, 4)"}));
    mWorld.Frame();
    const auto& rumbles = mWorld.Pad().GetMotorHistory();
    ASSERT_GT(rumbles.size(), rumblesBefore);
    EXPECT_GT(rumbles.back().mnLeftMotorSpeed + rumbles.back().mnRightMotorSpeed, 0);

    // The topple is over: no more push, and a new blast changes nothing.
    mWorld.Frame(5);
    EXPECT_EQ(Spin(), 0.0f);
    Send("ExecuteMechanic");
    mWorld.Frame(5);
    EXPECT_EQ(Spin(), 0.0f);
}

TEST_F(FallingPillarTest, ContactWithAnythingButAStopperChangesNothing) {
    Build(false);
    GameObject& rock = MakeBlock("Rock", false);
    Start();
    Send("ExecuteMechanic");
    mWorld.Frame(5);
    GameTestWorld::Place(rock, 0.0f, -600.0f);
    mWorld.Frame(6);
    EXPECT_FALSE(mpPillar->IsLanded());
    EXPECT_FALSE(rock.GetComponent<RigidBody>()->Get_IsStaticState());
    EXPECT_FLOAT_EQ(ColliderScale()[0], 1.0f);
    EXPECT_TRUE(mScene.CameraLog().empty());
    EXPECT_LT(Spin(), 0.0f);
}

// Its own worlds, one at a time: the fixture's would be a second one.
TEST(FallingPillarSheetTest, SheetValuesTakeOverTheStoredTuning) {
    struct Case {
        bool mbSheet;
        float mfIntensity, mfDuration, mfFrequency, mfFallDuration;
    };
    for (const Case& c : {Case{true, 4.0f, 0.5f, 3.0f, 1.0f}, Case{false, 2.0f, 1.0f, 10.0f, 1.0f}}) {
        GameTestWorld world;
        PropsScene scene(world);
        if (c.mbSheet) QuorvaneTest::InstallInteractableSheet(world);
        GameObject& pillar = world.MakeObject("PillarTop");
        auto& behaviour = world.AttachBehaviour<FallingPillar>(pillar);
        behaviour.mfShakeIntensity = 2.0f;
        behaviour.mfShakeDuration = 1.0f;
        behaviour.mfFrequency = 10.0f;
        behaviour.mfFallDuration = 1.0f;
        behaviour.mfFallSpeed = 5.0f;
        world.StartScene();
        EXPECT_FLOAT_EQ(behaviour.mfShakeIntensity, c.mfIntensity) << c.mbSheet;
        EXPECT_FLOAT_EQ(behaviour.mfShakeDuration, c.mfDuration) << c.mbSheet;
        EXPECT_FLOAT_EQ(behaviour.mfFrequency, c.mfFrequency) << c.mbSheet;
        EXPECT_FLOAT_EQ(behaviour.mfFallDuration, c.mfFallDuration) << c.mbSheet;
        // A stored fall speed never counts.
        EXPECT_FLOAT_EQ(behaviour.mfFallSpeed, 1.0f) << c.mbSheet;
    }
}

TEST_F(FallingPillarTest, HitsShakeOnlyAStandingPillarAndTheBlastTakesOverTheClock) {
    Build(true); // shake 4 over 0.5 s, frequency 3
    Start();
    Send("TakeDamage", 5.0f);
    mWorld.Frame(8);
    // After 8 frames: 0.5 - 8 dt left.
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Intensity"), (0.5f - 8 * kDt) / 0.5f * 4.0f, 1e-5f);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Time"), 3.0f * 8 * kDt, 1e-5f);
    // A hit during the shake does not restart it.
    Send("TakeForce", 5.0f, Math::Vector2(1.0f, 0.0f));
    mWorld.Frame();
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Intensity"), (0.5f - 9 * kDt) / 0.5f * 4.0f, 1e-5f);

    // The blast resets the shared timer; the shake and the topple both advance it.
    Send("ExecuteMechanic");
    EXPECT_EQ(mpPillar->mfAccuDt, 0.0f);
    mWorld.Frame(2);
    EXPECT_NEAR(mpPillar->mfAccuDt, 4 * kDt, 1e-6f);
    mWorld.Frame(40);
    ASSERT_FALSE(mpPillar->mbShake);
    // Toppling: no new shake.
    Send("TakeDamage", 5.0f);
    EXPECT_FALSE(mpPillar->mbShake);
}

TEST_F(FallingPillarTest, GlowsAndStaysOpaqueEveryFrame) {
    Build(false);
    mpPillar->mfPulseRate = 2.0f;
    mpPillar->mfPulseIntensity = 3.0f;
    Start();
    mWorld.Frame(9);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "ShakeQuadBloom"), (std::sin(2.0f * 10 * kDt) + 2.0f) * 3.0f, 1e-4f);
    EXPECT_EQ(mpSprite->GetTint()[3], 255.0f);
    EXPECT_FALSE(QuorvaneTest::HasOverride(*mpSprite, "Intensity"));
}

TEST_F(FallingPillarTest, DuplicateCarriesTheState) {
    Build(true);
    Start();
    Send("TakeDamage", 1.0f);
    mWorld.Frame(3);
    std::unique_ptr<Quorvane::Behaviour> copy(mpPillar->Duplicate());
    auto& other = static_cast<FallingPillar&>(*copy);
    EXPECT_EQ(other.GetOwner(), nullptr);
    EXPECT_NE(other.GetID(), mpPillar->GetID());
    EXPECT_TRUE(other.mbShake);
    EXPECT_FLOAT_EQ(other.GetShake().GetIntensity(), mpPillar->GetShake().GetIntensity());
    EXPECT_FLOAT_EQ(other.mfAccuDt, mpPillar->mfAccuDt);
}
