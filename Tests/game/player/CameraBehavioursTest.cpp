// The camera rig on the hero's test level, headless, with phases stepped directly:
// the follow's smoothing numbers, zoom and its message tuples, the steps it skips
// when an object or the hero's body is missing; the shake's trauma, clamping,
// settling and sameness for same inputs; the zoom point's messages and barrier
// layers on the player's entry and exit, and what it ignores.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "game/player/CamAi.h"
#include "game/player/CamShake.h"
#include "game/player/CameraZoomPoint.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "game/support/CameraRig.h"
#include "game/support/HeroEngine.h"

using namespace Quorvane;
using QuorvaneTest::CameraRig;
using QuorvaneTest::CameraRigOptions;
using QuorvaneTest::HeroEngine;
using QuorvaneTest::MessageLog;
using Strings = std::vector<std::string>;

namespace {

// The length of one fixed step; 50 of them make a second.
constexpr float kStep = 0.02f;

// Each test gets a fresh engine and rig from SetUp. Most tests then call FixedUpdate or Update by
// hand, so the number of steps and their length are exact.
class CameraBehavioursTest : public ::testing::Test {
protected:
    // Also called inside tests to rebuild the rig with other options. Afterwards any pointer taken
    // from the former rig is stale and must be read again from mRig.
    void Start(const CameraRigOptions& options = CameraRigOptions()) {
        // The old engine is destroyed before the new one is constructed, so two never exist at
        // once.
        mpEngine.reset();
        MessageLog::Clear();
        mpEngine = std::make_unique<HeroEngine>(QUORVANE_SOURCE_DIR);
        mRig = QuorvaneTest::BuildCameraRig(*mpEngine, options);
        // Drops what was logged while the rig was built, so a test finds just the messages it
        // caused.
        MessageLog::Clear();
    }
    void SetUp() override { Start(); }
    void TearDown() override { mpEngine.reset(); }

    // Dereferences without a check, so the rig must have its CamAi. The tests that depend on this
    // most assert it first.
    CamAi& Follow() { return *mRig.mpCamAi; }
    Transform& CameraTransform() { return mRig.mpMainCamera->GetTransform(); }
    Math::Vector4 CameraAt() { return CameraTransform().GetGlobalPosition(); }
    float CameraScaleX() { return CameraTransform().GetGlobalScale()[0]; }
    // The hero standing at (x, y), not moving.
    void PlaceHero(float x, float y) {
        mRig.mLevel.mpHero->GetTransform().SetGlobalPosition(Math::Vector4(x, y, 5.0f, 1.0f));
        mRig.mLevel.mpHero->GetComponent<RigidBody>()->SetLinearVel(Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    template <typename... Args>
    void Send(GameObject* target, const char* name, Args... args) {
        // The types of the arguments decide whether a handler is reached: "SetZoom" takes two
        // floats and ignores the same numbers as doubles or ints.
        mpEngine->Behaviours().SendMessage(target, name, args...);
    }

    std::unique_ptr<HeroEngine> mpEngine;
    // Holds plain pointers to objects of mpEngine's scene; they are valid just as long as that
    // engine lives.
    CameraRig mRig;
};

} // namespace

// One step with easy distances: the camera starts at the origin, the lead marker 100 to its right
// and the hero's point 130 above it.
TEST_F(CameraBehavioursTest, IdleStepMovesAThirdOfTheDoubleRateTowardTheHeroPoint) {
    ASSERT_NE(mRig.mpCamAi, nullptr);
    PlaceHero(0.0f, 100.0f);
    CameraTransform().SetGlobalPosition(Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    mRig.mpHeroFollow->GetTransform().SetGlobalPosition(Math::Vector4(100.0f, 0.0f, 0.0f, 1.0f));
    Follow().mfTimer = 0.0f;
    Follow().FixedUpdate(kStep);
    // The smoothing share of one step: 0.4 to the power 0.16 is 0.863634, which leaves 0.136366.
    // The power makes the share depend on the step's length.
    const float m = 1.0f - std::pow(0.4f, 2.0f * kStep * 4.0f);
    EXPECT_NEAR(m, 0.136366f, 1e-5f);
    // Horizontally a third of the share is used: 100 x 0.136366 / 3 = 4.5455.
    EXPECT_NEAR(CameraAt()[0], 4.5455f, 1e-3f);
    // Standing still: toward the hero's y + 30 at 0.75 m.
    EXPECT_NEAR(CameraAt()[1], 130.0f * 0.75f * m, 1e-3f);
    EXPECT_NEAR(0.75f * m, 0.10227f, 1e-4f);
}

TEST_F(CameraBehavioursTest, ZoomRunsOverItsSecondsAndStopsWithTheLastStepsScale) {
    // The zoom starts from the scale the camera has when the message arrives, so this must be set
    // before Send.
    CameraTransform().SetGlobalScale(Math::Vector4(1.3f, 1.3f, 1.0f, 0.0f));
    Send(mRig.mpCameraAI, "SetZoom", 2.0f, 1.0f);
    ASSERT_TRUE(Follow().mbZooming);
    EXPECT_FLOAT_EQ(Follow().mfZoomStart, 1.3f);
    // 25 steps are half of the second, so half of the way from 1.3 to 2.0: 1.3 + 0.35 = 1.65.
    for (int i = 0; i < 25; ++i) Follow().FixedUpdate(kStep);
    EXPECT_NEAR(CameraScaleX(), 1.65f, 1e-4f);
    for (int i = 25; i < 49; ++i) Follow().FixedUpdate(kStep);
    // 49 steps give 1.3 + 0.7 x 0.98 = 1.986.
    EXPECT_NEAR(CameraScaleX(), 1.986f, 1e-4f);
    EXPECT_TRUE(Follow().mbZooming);
    Follow().FixedUpdate(kStep); // the 50th step ends it
    EXPECT_FALSE(Follow().mbZooming);
    // The ending step writes no scale, so the camera rests at 1.986 and not at the requested 2.0.
    // Code that compares with the target must allow for this.
    EXPECT_NEAR(CameraScaleX(), 1.986f, 1e-4f);
    EXPECT_NEAR(CameraTransform().GetGlobalScale()[1], 1.986f, 1e-4f);
}

TEST_F(CameraBehavioursTest, SetZoomAsDoublesOrIntsDoesNothing) {
    CameraTransform().SetGlobalScale(Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    // Doubles, ints and a float with a double: none of them is the pair of floats the handler
    // takes, and the values are not converted.
    Send(mRig.mpCameraAI, "SetZoom", 1.3, 2.0);
    Send(mRig.mpCameraAI, "SetZoom", 1, 2);
    Send(mRig.mpCameraAI, "SetZoom", 1.3f, 2.0);
    EXPECT_FALSE(Follow().mbZooming);
    for (int i = 0; i < 10; ++i) Follow().FixedUpdate(kStep);
    EXPECT_FLOAT_EQ(CameraScaleX(), 1.0f);
}

// Zero and negative seconds must not enter the interpolation, which divides by the duration. The
// scale is set in the handler itself, before a step runs.
TEST_F(CameraBehavioursTest, ZoomOfNoTimeSetsTheScaleAtOnce) {
    for (const float seconds : {0.0f, -1.0f}) {
        CameraTransform().SetGlobalScale(Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f));
        Send(mRig.mpCameraAI, "SetZoom", 1.6f, seconds);
        EXPECT_FALSE(Follow().mbZooming);
        EXPECT_FLOAT_EQ(CameraScaleX(), 1.6f);
        // A later step must leave the scale alone, and the position must not have turned into NaN.
        Follow().FixedUpdate(kStep);
        EXPECT_FLOAT_EQ(CameraScaleX(), 1.6f);
        EXPECT_FALSE(std::isnan(CameraAt()[0]));
    }
}

TEST_F(CameraBehavioursTest, PinnedPointHoldsUntilReset) {
    PlaceHero(0.0f, 100.0f);
    Send(mRig.mpCameraAI, "SetNewTarget", Math::Vector4(500.0f, 100.0f, 0.0f, 0.0f));
    // Two seconds of steps bring the camera well toward x = 500 while the hero stays at 0, so the
    // pin outranks the hero.
    for (int i = 0; i < 100; ++i) Follow().FixedUpdate(kStep);
    EXPECT_GT(CameraAt()[0], 200.0f);
    EXPECT_FLOAT_EQ(Follow().mHeroPoint[0], 500.0f);
    Send(mRig.mpCameraAI, "ResetTarget");
    EXPECT_FALSE(Follow().mbOverride);
    // The target is back at the hero's x as soon as the message is handled; no step is needed
    // first.
    EXPECT_FLOAT_EQ(Follow().mTargetPoint[0], 0.0f);
    Send(mRig.mpCameraAI, "SetOffsets", 5.0f, -5.0f);
    EXPECT_FLOAT_EQ(Follow().X_Offset, 5.0f);
    EXPECT_FLOAT_EQ(Follow().Y_Offset, -5.0f);
}

// Each round rebuilds the rig without one object. The handlers are called before the frames, so a
// zoom they might have started would show up as a changed scale.
TEST_F(CameraBehavioursTest, AMissingRigObjectStopsTheCameraAndItsHandlersStaySafe) {
    for (const char* omitted : {"FocusArea", "HeroFollow", "Main Camera"}) {
        SCOPED_TRACE(omitted);
        CameraRigOptions options;
        options.mpOmit = omitted;
        // Replaces the complete rig that SetUp built; without this the option would have no
        // effect.
        Start(options);
        ASSERT_NE(mRig.mpCamAi, nullptr);
        const Math::Vector4 before = CameraAt();
        const Math::Vector4 scaleBefore = CameraTransform().GetGlobalScale();
        Send(mRig.mpCameraAI, "ResetTarget");
        Send(mRig.mpCameraAI, "SetZoom", 2.0f, 1.0f);
        // Whole engine frames are run here, not single steps, so the behaviour's start and its
        // other phases meet the gap too.
        mpEngine->Frames(50);
        EXPECT_FLOAT_EQ(CameraAt()[0], before[0]);
        EXPECT_FLOAT_EQ(CameraAt()[1], before[1]);
        EXPECT_FLOAT_EQ(CameraTransform().GetGlobalScale()[0], scaleBefore[0]);
    }
}

TEST_F(CameraBehavioursTest, AHeroWithoutABodyStopsTheStep) {
    GameObject* hero = mRig.mLevel.mpHero;
    // The body is removed after the rig has started, so the step must look for it again and not
    // rely on what it found at the start.
    hero->RemoveComponent(hero->GetComponent<RigidBody>());
    ASSERT_EQ(hero->GetComponent<RigidBody>(), nullptr);
    const Math::Vector4 before = CameraAt();
    Follow().FixedUpdate(kStep);
    EXPECT_FLOAT_EQ(CameraAt()[0], before[0]);
    EXPECT_FLOAT_EQ(CameraAt()[1], before[1]);
}

TEST_F(CameraBehavioursTest, FacingLeftPutsTheLeadMarkerAThirdOfTheWidthLeft) {
    PlaceHero(0.0f, 100.0f);
    // A scale of 0 counts as facing left, so the marker heads for the hero's x - 100 in the first
    // two cases and for + 100 in the third.
    for (const float scaleX : {-100.0f, 0.0f, 100.0f}) {
        SCOPED_TRACE(scaleX);
        mRig.mLevel.mpHero->GetTransform().SetGlobalScale(Math::Vector4(scaleX, 200.0f, 1.0f, 0.0f));
        // Put back to x = 0 for each case, because the step before has moved it.
        mRig.mpHeroFollow->GetTransform().SetGlobalPosition(Math::Vector4(0.0f, 130.0f, 0.0f, 1.0f));
        Follow().FixedUpdate(kStep);
        const float m = 1.0f - std::pow(0.4f, 2.0f * kStep * 4.0f);
        const float side = scaleX > 0.0f ? 100.0f : -100.0f;
        // The marker uses the whole share m, unlike the camera's third: 100 x 0.136366 = 13.64 to
        // either side.
        EXPECT_NEAR(mRig.mpHeroFollow->GetTransform().GetGlobalPosition()[0], side * m, 1e-3f);
    }
}

TEST_F(CameraBehavioursTest, ShakeTraumaDecaysAfterOneFrame) {
    CamShake& shake = *mRig.mpShake;
    Send(mRig.mpMainCamera, "InvokeShake", 0.5f, 40.0f, 32.0f, 4.0f);
    EXPECT_FLOAT_EQ(shake.trauma, 0.5f);
    // Trauma falls by 0.0533 in this 1/60 s, a rate of 3.2 a second for these arguments.
    shake.Update(1.0f / 60.0f);
    EXPECT_NEAR(shake.trauma, 0.4467f, 1e-4f);
    // A double does not reach it; the magnitudes change by their own message.
    Send(mRig.mpMainCamera, "InvokeShake", 0.9, 40.0, 32.0, 4.0);
    EXPECT_NEAR(shake.trauma, 0.4467f, 1e-4f);
    // The first value goes to the rotation magnitude, the second to the depth magnitude.
    Send(mRig.mpMainCamera, "ChangeMagRotDepth", 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(shake.traumaRotMag, 0.5f);
    EXPECT_FLOAT_EQ(shake.traumaDepthMag, 0.25f);
}

// Two cameras at the same place get the same shake, but one runs through Update and the other
// through Shake with SampleFresh. Equal results show that the kept sampler changes nothing but the
// way a value is obtained.
TEST_F(CameraBehavioursTest, SameInputsGiveTheSameOffsetsAndBothSamplersAgree) {
    Scene& scene = mpEngine->Scenes().GetCurrentScene();
    CamShake* shakes[2] = {};
    GameObject* cameras[2] = {};
    for (int i = 0; i < 2; ++i) {
        cameras[i] = &QuorvaneTest::HeroLevelDetail::MakeObject(scene, i ? "B" : "A", 10.0f, 20.0f, 0.0f, 1.0f, 1.0f);
        // The helper returns the general behaviour type; a failed cast gives null and ends the
        // test at the assertion.
        shakes[i] = dynamic_cast<CamShake*>(
            QuorvaneTest::HeroLevelDetail::AttachBehaviour(mpEngine->Engine(), *cameras[i], "CamShake"));
        ASSERT_NE(shakes[i], nullptr);
        shakes[i]->camShakeActive = true;
        shakes[i]->IsStationary = true;
        // Init takes the camera's present position as its rest point, so the camera has to stand
        // in its place before this.
        shakes[i]->Init();
        shakes[i]->InvokeShake(1.5f, 16.0f, 0.8f, 1.3f); // used as 1
    }
    float maxX = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        shakes[0]->Update(1.0f / 60.0f);
        shakes[1]->Shake(1.0f / 60.0f, &CamShake::SampleFresh);
        const Math::Vector4 a = cameras[0]->GetTransform().GetGlobalPosition();
        const Math::Vector4 b = cameras[1]->GetTransform().GetGlobalPosition();
        // Compared bit for bit, without a tolerance: both must do the same arithmetic in the same
        // order.
        for (int lane = 0; lane < 3; ++lane) EXPECT_EQ(a[lane], b[lane]);
        EXPECT_EQ(cameras[0]->GetTransform().GetRotation(), cameras[1]->GetTransform().GetRotation());
        // Remembers the widest swing. Without the check after the loop, two cameras that stand
        // still would pass as well.
        maxX = std::max(maxX, std::fabs(a[0] - 10.0f));
        // At most 1.6 sideways at full trauma (noise within [-1, 1] doubled, x 0.8).
        EXPECT_LE(std::fabs(a[0] - 10.0f), 1.6f);
        EXPECT_LE(std::fabs(a[2]), 0.48f);
    }
    EXPECT_GT(maxX, 0.0f);
    // Also compares the samplers directly, at whole and fractional times and far beyond the 30
    // frames above.
    for (const float t : {0.0f, 0.37f, 5.5f, 123.25f})
        for (const float x : {1.0f, 10.0f, 100.0f, 2.0f}) EXPECT_EQ(CamShake::SampleKept(x, t), CamShake::SampleFresh(x, t));
}

TEST_F(CameraBehavioursTest, SettledShakeRestsWithoutRollAndDriftsBackWhenStationary) {
    CamShake& shake = *mRig.mpShake;
    shake.IsStationary = true;
    CameraTransform().SetGlobalPosition(Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // Called while the camera is at the origin, which makes the origin the rest point; the camera
    // is moved 10 away only afterwards.
    shake.Init();
    CameraTransform().SetGlobalPosition(Math::Vector4(10.0f, 0.0f, 0.0f, 1.0f));
    CameraTransform().SetRotation(Math::Quaternion(0.0f, 0.0f, 0.5f, 0.5f));
    shake.trauma = 0.0f; // exactly 0: the settled branch
    shake.Update(0.1f);
    // In 0.1 s the camera covers a tenth of its distance to the rest point: 10 becomes 9.
    EXPECT_NEAR(CameraAt()[0], 9.0f, 1e-5f);
    EXPECT_EQ(CameraTransform().GetRotation(), Math::Quaternion());
    // Not allowed to shake: the values are stored, the camera stays.
    shake.camShakeActive = false;
    Send(mRig.mpMainCamera, "InvokeShake", 1.0f, 16.0f, 0.8f, 1.3f);
    EXPECT_FLOAT_EQ(shake.trauma, 1.0f);
    shake.Update(0.1f);
    EXPECT_EQ(CameraTransform().GetRotation(), Math::Quaternion());
    // With shaking off the trauma does not decay either, so it is still there if shaking is
    // allowed later.
    EXPECT_FLOAT_EQ(shake.trauma, 1.0f);
}

TEST_F(CameraBehavioursTest, ZoomPointZoomsPinsAndClosesTheBarriersForThePlayerOnly) {
    CameraZoomPoint& zone = *mRig.mpZoomPoint;
    // Layer 0 is the left barrier's own, while the right barrier starts on kPassableLayer. The
    // exit checks below depend on this difference.
    EXPECT_EQ(zone.GetSavedLayer(), 0u);
    // Entry and exit by another object must send nothing and leave the barriers' layers alone.
    zone.OnTriggerEnter(mRig.mLevel.mpEnemy);
    EXPECT_TRUE(MessageLog::ArgsOf("CameraAI", "SetZoom").empty());
    EXPECT_EQ(mRig.mpBarrierRight->GetComponent<Collider>()->GetColLayer(), kPassableLayer);
    zone.OnTriggerExit(mRig.mLevel.mpEnemy);
    EXPECT_TRUE(MessageLog::Entries().empty());

    zone.OnTriggerEnter(mRig.mLevel.mpHero);
    // The log writes each argument with its type, so this also checks that both values go out as
    // floats, as the camera's handler requires.
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetZoom"), Strings{"f 1.6, f 2"});
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetNewTarget"), Strings{"v4 (15000, 1200, 0, 0)"});
    EXPECT_EQ(mRig.mpBarrierLeft->GetComponent<Collider>()->GetColLayer(), kCameraBarrierLayer);
    EXPECT_EQ(mRig.mpBarrierRight->GetComponent<Collider>()->GetColLayer(), kCameraBarrierLayer);
    // Shows that the pin reached the follow itself and was not merely logged.
    EXPECT_TRUE(Follow().mbOverride);

    // Cleared so that the exit's zoom is the single entry in the next comparison.
    MessageLog::Clear();
    zone.OnTriggerExit(mRig.mLevel.mpHero);
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetZoom"), Strings{"f 1.3, f 2"});
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "ResetTarget"), Strings{""});
    // Both get the left barrier's saved layer, the right one too.
    EXPECT_EQ(mRig.mpBarrierLeft->GetComponent<Collider>()->GetColLayer(), 0u);
    EXPECT_EQ(mRig.mpBarrierRight->GetComponent<Collider>()->GetColLayer(), 0u);
    EXPECT_FALSE(Follow().mbOverride);

    // The boss's reset, with nobody inside, releases all the same.
    zone.OnTriggerEnter(mRig.mLevel.mpHero);
    MessageLog::Clear();
    // Sent as a message to the zone's object, without an exit, and expected to send the same zoom
    // and release as the exit does.
    Send(mRig.mpZone, "ResetZoomAndCollider");
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetZoom"), Strings{"f 1.3, f 2"});
    EXPECT_EQ(MessageLog::Count("CameraAI", "ResetTarget"), 1u);
    EXPECT_EQ(mRig.mpBarrierLeft->GetComponent<Collider>()->GetColLayer(), 0u);
}

TEST_F(CameraBehavioursTest, ThePlayerStandingInTheZoneTriggersItThroughTheCollisionSystem) {
    CameraRigOptions options;
    options.mfZoneX = 0.0f; // over the hero's start
    Start(options);
    // Here the engine's own frames find the overlap, and no trigger method is called by hand. The
    // comparisons allow one entry each, so standing inside for ten frames must not repeat the
    // messages.
    mpEngine->Frames(10);
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetZoom"), Strings{"f 1.6, f 2"});
    EXPECT_EQ(MessageLog::ArgsOf("CameraAI", "SetNewTarget"), Strings{"v4 (15000, 1200, 0, 0)"});
    EXPECT_EQ(mRig.mpBarrierLeft->GetComponent<Collider>()->GetColLayer(), kCameraBarrierLayer);
    // The camera heads for the pinned point and grows.
    mpEngine->Frames(40);
    EXPECT_GT(CameraAt()[0], 100.0f);
    EXPECT_GT(CameraScaleX(), 1.0f);
}

TEST_F(CameraBehavioursTest, WithoutALeftColliderTheSavedLayerIsTheRightBarriersOwn) {
    GameObject* left = mRig.mpBarrierLeft;
    left->RemoveComponent(left->GetComponent<Collider>());
    // Run again because the rig was built with both colliders; the saved layer must be taken anew
    // now that the left one is gone.
    mRig.mpZoomPoint->Init();
    EXPECT_EQ(mRig.mpZoomPoint->GetSavedLayer(), kPassableLayer);
    mRig.mpZoomPoint->OnTriggerEnter(mRig.mLevel.mpHero);
    mRig.mpZoomPoint->OnTriggerExit(mRig.mLevel.mpHero);
    // Entry and exit together leave the right barrier on the layer it had before, since the saved
    // value is now its own.
    EXPECT_EQ(mRig.mpBarrierRight->GetComponent<Collider>()->GetColLayer(), kPassableLayer);
}

// A default-constructed zone has defined values, so fields that are not set elsewhere do not hold
// garbage.
TEST_F(CameraBehavioursTest, ZoomPointValuesStartAtZero) {
    const CameraZoomPoint fresh;
    EXPECT_EQ(fresh.xPos, 0.0f);
    EXPECT_EQ(fresh.yPos, 0.0f);
    EXPECT_EQ(fresh.zoomAmount, 0.0f);
}
