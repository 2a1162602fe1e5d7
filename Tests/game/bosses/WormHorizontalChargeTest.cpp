// The worm's charging runs through the engine loop: a relay entry sets a track up
// at once (an exit does nothing), the cycle's phases with the shadow's "Move", the
// worm placed and turned at its hole, the collider on only while charging, and a
// stage entered mid-cycle taking effect after the charge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/WormHorizontalCharge.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "game/support/GameTestWorld.h"

using Quorvane::Collider;
using Quorvane::GameObject;
using Quorvane::WormHorizontalCharge;
using QuorvaneTest::GameTestWorld;

namespace {

// The shadow, camera and bar carry recorders, so the tests compare the exact messages the charge
// sends them. A test enters a stage through Enter, then runs frames until GetPhase reports the
// phase it wants to look at.
class WormHorizontalChargeTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpShadow = &mWorld.MakeObject("WormShadow");
        mWorld.AttachRecorder(*mpShadow);
        mpCamera = &mWorld.MakeObject("CameraAI");
        mWorld.AttachRecorder(*mpCamera);
        mpBar = &mWorld.MakeObject("BossUI");
        mWorld.AttachRecorder(*mpBar);
        mpWorm = &mWorld.MakeObject("Worm", nullptr, 0.0f, 0.0f);
        // The scale starts positive, so a negative global x scale later on shows that the charge
        // turned the worm.
        mpWorm->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(*mpWorm, true);
        mWorld.AttachSprite(*mpWorm);  // no sheets: the build-up ends at once
        GameObject& section = mWorld.MakeObject("ChargeSection");
        mpCharge = &mWorld.AttachBehaviour<WormHorizontalCharge>(section);
        mpCharge->mfChargeInterval = 0.5f;
        mpCharge->mfShadowMoveDuration = 0.25f;
        mpCharge->mfHoleMoveOutDuration = 0.25f;
        // 64000 / 1000 gives 64 frames a second, so the 0.25 s durations above last 16 frames and
        // the 0.5 s interval 32.
        mpCharge->mfChargeSpeed = 64000.0f;  // 1000 units a frame
        mpSection = &section;
        mWorld.StartScene();
        mWorld.Frame();
    }
    void Enter(int stage, bool entered = true) {
        // Handlers are matched by argument types, so the literal is cast to the const char* they
        // take. With entered false the same message stands for an exit.
        mWorld.Behaviours().SendMessage(mpSection, "Stage", entered, static_cast<const char*>("Player"), stage);
    }
    bool ColliderOn() const { return mpWorm->GetComponent<Collider>()->IsActive(); }
    float WormX() const { return mpWorm->GetTransform().GetGlobalPosition()[0]; }

    GameTestWorld mWorld;
    GameObject* mpShadow = nullptr;
    GameObject* mpCamera = nullptr;
    GameObject* mpBar = nullptr;
    GameObject* mpWorm = nullptr;
    GameObject* mpSection = nullptr;
    WormHorizontalCharge* mpCharge = nullptr;
};

} // namespace

TEST_F(WormHorizontalChargeTest, TracksOfTheFiveStages) {
    struct Row {
        int stage;
        float shadowStartX, holeX, emergeX, distance, direction;
    };
    // Each shadow starts on the side its charge heads for and sweeps against it: in stage 1 it
    // starts at 4000 while the worm comes out from -4000 to -3400 and charges toward +x.
    const Row rows[] = {{1, 4000.0f, -4000.0f, -3400.0f, 8000.0f, 1.0f},
                        {2, -5500.0f, 2400.0f, 1800.0f, 7000.0f, -1.0f},
                        {3, 4000.0f, -2800.0f, -2400.0f, 6000.0f, 1.0f},
                        {4, -5500.0f, 2040.0f, 1840.0f, 7000.0f, -1.0f},
                        {5, 3500.0f, -2400.0f, -2200.0f, 7000.0f, 1.0f}};
    for (const Row& r : rows) {
        const WormHorizontalCharge::Track t = WormHorizontalCharge::TrackOf(r.stage);
        EXPECT_EQ(t.mShadowStart.x, r.shadowStartX) << r.stage;
        EXPECT_EQ(t.mHole.x, r.holeX) << r.stage;
        EXPECT_EQ(t.mEmerge.x, r.emergeX) << r.stage;
        EXPECT_EQ(t.mfDistance, r.distance) << r.stage;
        EXPECT_EQ(t.mDirection.x, r.direction) << r.stage;
        // Equal heights make the way out of the hole purely horizontal.
        EXPECT_EQ(t.mHole.y, t.mEmerge.y) << r.stage;
    }
}

TEST_F(WormHorizontalChargeTest, ACycleRunsItsPhasesAndChargesWithTheColliderOn) {
    EXPECT_FALSE(ColliderOn());
    Enter(2, false);
    EXPECT_EQ(mpCharge->GetPhase(), WormHorizontalCharge::ePhase_Waiting);
    Enter(4);
    EXPECT_EQ(mpCharge->GetPhase(), WormHorizontalCharge::ePhase_PreWait);
    // No frame has run since the entry, so both messages must be sent from inside the "Stage"
    // handler itself.
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpBar), (std::vector<std::string>{"FadeHealth(true)"}));
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpCamera), (std::vector<std::string>{"SetZoom(1.4, 1.2)"}));

    // The 100 is a ceiling of about 1.56 s; a phase that never comes fails the expectations below
    // instead of looping for ever.
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() == WormHorizontalCharge::ePhase_ShadowSweep; }, 100);
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpShadow),
              (std::vector<std::string>{"Move((-5500, -2315), (4000, -2315), 0.25)"}));
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() == WormHorizontalCharge::ePhase_ComingOut; }, 100);
    // At the hole, facing left (the charge goes -x).
    EXPECT_EQ(WormX(), 2040.0f);
    EXPECT_LT(mpWorm->GetTransform().GetGlobalScale()[0], 0.0f);
    EXPECT_FALSE(ColliderOn());
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() == WormHorizontalCharge::ePhase_Charge; }, 100);
    // One charging frame covers 1000 units, so a tolerance of 1 also shows that no charge step is
    // taken in the frame that enters the phase.
    EXPECT_NEAR(WormX(), 1840.0f, 1.0f);
    EXPECT_TRUE(ColliderOn());
    // 7000 units at 1000 a frame: the seventh charging frame ends it.
    const int frames = mWorld.FramesUntil([&] { return mpCharge->GetPhase() != WormHorizontalCharge::ePhase_Charge; });
    EXPECT_EQ(frames, 7);
    EXPECT_FALSE(ColliderOn());
    // The cycle goes back to the pre-wait and not to Waiting, so it repeats without another entry,
    // with the shadow already back at its start.
    EXPECT_EQ(mpCharge->GetPhase(), WormHorizontalCharge::ePhase_PreWait);
    EXPECT_EQ(mpShadow->GetTransform().GetGlobalPosition()[0], -5500.0f);
}

TEST_F(WormHorizontalChargeTest, AStageEnteredMidCycleTakesEffectAfterTheCharge) {
    Enter(1);
    mWorld.Frame(3);
    // Three frames in, stage 1's cycle is under way, so these entries may only be queued; the
    // queue holds a single stage.
    Enter(2);
    Enter(3);  // the later one replaces the earlier
    EXPECT_EQ(mpCharge->GetQueuedStage(), 3);
    EXPECT_EQ(mpCharge->GetTrack().mHole.x, -4000.0f);
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() == WormHorizontalCharge::ePhase_Charge; }, 200);
    // The queued stage must leave the track alone right up to the charge, or the worm would charge
    // along a different track from the one its shadow announced.
    EXPECT_EQ(mpCharge->GetTrack().mHole.x, -4000.0f);
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() != WormHorizontalCharge::ePhase_Charge; }, 200);
    // -2800 is stage 3's hole: the track is swapped in the very frame the charge ends, and -1 then
    // marks the queue as empty.
    EXPECT_EQ(mpCharge->GetTrack().mHole.x, -2800.0f);
    EXPECT_EQ(mpCharge->GetQueuedStage(), -1);
    // The zoom goes out for stage 1 only, not for stage 3.
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpCamera), (std::vector<std::string>{"SetZoom(1.4, 1.2)"}));
}

TEST_F(WormHorizontalChargeTest, ZeroMoveOutIsDoneAtOnce) {
    // This is set after the scene has started, so the duration has to be read when the worm comes
    // out, not copied at the start.
    mpCharge->mfHoleMoveOutDuration = 0.0f;
    Enter(5);
    mWorld.FramesUntil([&] { return mpCharge->GetPhase() == WormHorizontalCharge::ePhase_ComingOut; }, 100);
    mWorld.Frame();
    // One update in the hole: out at the emerge point, never NaN.
    EXPECT_EQ(mpCharge->GetPhase(), WormHorizontalCharge::ePhase_BuildUp);
    // An exact comparison also catches NaN, which equals nothing, so a 0 / 0 in the move's
    // progress would fail here.
    EXPECT_EQ(WormX(), -2200.0f);
    EXPECT_EQ(mpWorm->GetTransform().GetGlobalPosition()[1], -4200.0f);
}
