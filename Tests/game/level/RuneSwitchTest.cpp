// The rune puzzle through the engine loop: the switch pulses and shakes (half
// intensity, "Time" by the push's side), breaks once by a force above its threshold
// or by the slam rock, sending "Activate" to the wall and then the rune, sinking
// 0.05 and swapping its sprite for its particles; the rune plays "Activated" once;
// the wall holds the hero and the camera, sinks 10 units a frame after its delay
// (also while paused) and hands both back once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/RuneAnim.h"
#include "game/level/RuneSwitch.h"
#include "game/level/RuneWall.h"
#include "graphics/SpriteRenderer.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"
#include "runtime/TimeSystem.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::GameObject;
using Quorvane::RuneAnim;
using Quorvane::RuneSwitch;
using Quorvane::RuneWall;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;

namespace {

// Expected values are written as a number of frames times this step. It is 1/64 s, as the wall's
// wait of 3 s in 192 frames shows.
constexpr float kDt = GameTestWorld::kFrameSeconds;

// Logs "object: message" across objects, to see the order of deliveries.
class DeliveryOrder : public QuorvaneTest::TestBehaviour<DeliveryOrder> {
public:
    static constexpr const char* kName = "TestDeliveryOrder";
    // One list for all instances, so lines from the wall and the rune fall into a single sequence.
    // Being static it outlives a test, which is why SetUp clears it first.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> sLines;
        return sLines;
    }
    // The arguments are dropped; the recorders attached beside this class keep them. An instance
    // without an owner logs an empty name.
    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage) override {
        Lines().push_back(std::string(GetOwner() ? GetOwner()->GetName().c_str() : "") + ": " + name);
    }
};

class RunePuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeliveryOrder::Lines().clear();
        // Done before the first AttachBehaviour of this class further down.
        QuorvaneTest::RegisterTestClass<DeliveryOrder>(mWorld.Behaviours());
        mpSwitch = &mWorld.MakeObject("RuneStone", nullptr, 300.0f, 20.0f);
        mpSwitch->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mpSwitchSprite = &mWorld.AttachSprite(*mpSwitch);
        mWorld.AttachBox(*mpSwitch, false);
        QuorvaneTest::AttachStaticBody(mWorld, *mpSwitch);
        mpParticles = &mWorld.MakeObject("SwitchRockParticle", mpSwitch);
        // Starts switched off, so that finding it active after the break shows the switch turned
        // it on.
        mpParticles->SetActive(false);
        mpSwitchBehaviour = &mWorld.AttachBehaviour<RuneSwitch>(*mpSwitch);
        // The break threshold keeps its default. The tests rely on it lying between their two
        // pushes: 0.5 must only shake the stone, 1.5 must break it.
        mpSwitchBehaviour->mfShakeIntensity = 4.0f;
        mpSwitchBehaviour->mfShakeDuration = 0.5f;
        mpSwitchBehaviour->mfFrequency = 3.0f;

        mpWall = &mWorld.MakeObject("SwitchWall", nullptr, 1000.0f, 0.0f);
        mpWallBehaviour = &mWorld.AttachBehaviour<RuneWall>(*mpWall);
        mWorld.AttachRecorder(*mpWall);
        mWorld.AttachBehaviour<DeliveryOrder>(*mpWall);
        mpRune = &mWorld.MakeObject("Switch1", nullptr, 500.0f, 0.0f);
        // The order gives the sheet numbers: "Idle" is 0 and "Activated" is 1, which the rune's
        // own test compares against.
        mpRuneSprite = &QuorvaneTest::AttachSheets(mWorld, *mpRune, {{"Idle", 2, true}, {"Activated", 6, false}});
        mpRuneBehaviour = &mWorld.AttachBehaviour<RuneAnim>(*mpRune);
        mWorld.AttachRecorder(*mpRune);
        mWorld.AttachBehaviour<DeliveryOrder>(*mpRune);
    }
    void Start() {
        mWorld.StartScene();
        // This frame already counts for whatever runs from the start of the scene, such as the
        // pulse; a test that computes a phase has to add it.
        mWorld.Frame();
    }
    void Push(float force, float directionX) {
        mWorld.Behaviours().SendMessage(mpSwitch, "TakeForce", force, Math::Vector2(directionX, 0.0f));
    }
    float WallY() const { return mpWall->GetTransform().GetGlobalPosition()[1]; }

    GameTestWorld mWorld;
    // Built from mWorld, so it must stay declared after it: members are initialised in the order
    // of declaration.
    PropsScene mScene{mWorld};
    GameObject* mpSwitch = nullptr;
    SpriteRenderer* mpSwitchSprite = nullptr;
    GameObject* mpParticles = nullptr;
    RuneSwitch* mpSwitchBehaviour = nullptr;
    GameObject* mpWall = nullptr;
    RuneWall* mpWallBehaviour = nullptr;
    GameObject* mpRune = nullptr;
    SpriteRenderer* mpRuneSprite = nullptr;
    RuneAnim* mpRuneBehaviour = nullptr;
};

} // namespace

TEST_F(RunePuzzleTest, WeakHitShakesForwardAndStrongHitBreaksOnce) {
    Start();
    Push(0.5f, 1.0f);
    mWorld.Frame(4);
    EXPECT_FALSE(mpSwitchBehaviour->mbIsActivated);
    // The push of 0.5 scales the 4.0 to 2.0, and four frames use 0.0625 s of the 0.5 s: 2.0 *
    // 0.4375 / 0.5 = 1.75.
    EXPECT_NEAR(OverrideFloat(*mpSwitchSprite, "Intensity"), 0.5f * 4.0f * (0.5f - 4 * kDt) / 0.5f, 1e-5f);
    EXPECT_NEAR(OverrideFloat(*mpSwitchSprite, "Time"), 3.0f * 4 * kDt, 1e-5f);
    // A strong hit during the shake breaks it without turning the shake.
    Push(1.5f, -1.0f);
    mWorld.Frame();
    // The second push came from the other side, yet "Time" keeps the sign of the first because
    // that shake was still running.
    EXPECT_GT(OverrideFloat(*mpSwitchSprite, "Time"), 0.0f);
    EXPECT_TRUE(mpSwitchBehaviour->mbIsActivated);
    EXPECT_TRUE(mpSwitchBehaviour->mbIsDown);
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpWall), (std::vector<std::string>{"Activate()"}));
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpRune), (std::vector<std::string>{"Activate()"}));
    // The separate logs cannot tell which object was told first; the shared list shows the wall
    // before the rune.
    EXPECT_EQ(DeliveryOrder::Lines(), (std::vector<std::string>{"SwitchWall: Activate", "Switch1: Activate"}));
    EXPECT_NEAR(mpSwitch->GetTransform().GetGlobalPosition()[1], 19.95f, 1e-4f);
    EXPECT_TRUE(mpParticles->IsActive());
    EXPECT_FALSE(mpSwitchSprite->IsActive());

    // Again by force and by the rock: nothing more.
    Push(5.0f, 1.0f);
    GameObject& rock = mWorld.MakeObject("Rock", nullptr, 300.0f, 20.0f);
    rock.AddTag("Form_Slam_Rock");
    // Called directly, without physics, to test the guard against a second break on its own. The
    // wall's count of one message and the unchanged height show that nothing ran again.
    mpSwitchBehaviour->OnCollisionEnter(Quorvane::CollisionEvent(mpSwitch, &rock));
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpWall).size(), 1u);
    EXPECT_NEAR(mpSwitch->GetTransform().GetGlobalPosition()[1], 19.95f, 1e-4f);
    // The pulse goes on after the break.
    EXPECT_TRUE(QuorvaneTest::HasOverride(*mpSwitchSprite, "ShakeQuadBloom"));
}

TEST_F(RunePuzzleTest, StrongHitWithoutAShakeShakesBackward) {
    Start();
    Push(1.5f, -1.0f);
    mWorld.Frame(2);
    EXPECT_TRUE(mpSwitchBehaviour->mbIsActivated);
    // With no shake running, the breaking hit starts one and sets its side: -3 * 2 / 64 =
    // -0.09375.
    EXPECT_NEAR(OverrideFloat(*mpSwitchSprite, "Time"), -3.0f * 2 * kDt, 1e-5f);
}

TEST_F(RunePuzzleTest, SlamRockBreaksItThroughTheLoopAndAStoredDownSwitchDoesNotMove) {
    // Set before the scene starts, as a stored state would be. The break must still send its
    // messages but must not lower the stone again, so the height stays 20 and not 19.95.
    mpSwitchBehaviour->mbIsDown = true;
    Start();
    // Begins far from the stone at x 300 and spends a frame there, so that moving it to 330 makes
    // a new contact, the event that breaks the switch.
    GameObject& rock = mWorld.MakeObject("SlamRock", nullptr, 3000.0f, 20.0f);
    rock.GetTransform().SetScale(40.0f, 40.0f, 1.0f);
    rock.AddTag("Form_Slam_Rock");
    mWorld.AttachBox(rock, false);
    // Without gravity the rock stays at the stone's height during the frames before and after it
    // is moved.
    mWorld.Attach<Quorvane::RigidBody>(rock).Set_ToggleGravity(false);
    mWorld.Frame();
    GameTestWorld::Place(rock, 330.0f, 20.0f);
    mWorld.Frame(3);
    EXPECT_TRUE(mpSwitchBehaviour->mbIsActivated);
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpWall), (std::vector<std::string>{"Activate()"}));
    EXPECT_FLOAT_EQ(mpSwitch->GetTransform().GetGlobalPosition()[1], 20.0f);
}

TEST_F(RunePuzzleTest, PulseRunsBetweenOneAndThreeTimesItsIntensity) {
    mpSwitchBehaviour->mfPulseRate = 2.0f;
    mpSwitchBehaviour->mfPulseIntensity = 0.5f;
    Start();
    mWorld.Frame(9);
    // Nine frames here and one in Start make ten, so the phase is 2 * 10 / 64 = 0.3125 and the
    // bloom about 1.154.
    EXPECT_NEAR(OverrideFloat(*mpSwitchSprite, "ShakeQuadBloom"), (std::sin(2.0f * 10 * kDt) + 2.0f) * 0.5f, 1e-5f);
}

TEST_F(RunePuzzleTest, RunePlaysActivatedOnlyOnTheFirstActivate) {
    Start();
    mWorld.Behaviours().SendMessage(mpRune, "Activate");
    EXPECT_EQ(mpRuneSprite->GetCurrentSheet(), 1);
    EXPECT_TRUE(mpRuneSprite->IsPlaying());
    mWorld.Frame(8);
    const unsigned int frame = mpRuneSprite->GetCurrentIndex();
    // The animation must have left its first frame, or a restart by the second "Activate" could
    // not be told from no restart.
    ASSERT_GT(frame, 0u);
    mWorld.Behaviours().SendMessage(mpRune, "Activate");
    EXPECT_EQ(mpRuneSprite->GetCurrentIndex(), frame);
    EXPECT_TRUE(mpRuneBehaviour->IsActivated());
}

TEST_F(RunePuzzleTest, WallHoldsSinksAndHandsBackOnce) {
    Start();
    mWorld.Behaviours().SendMessage(mpWall, "Activate");
    // Waiting: 3 s are 192 frames; every frame holds the hero and the camera.
    mWorld.Frame(191);
    EXPECT_EQ(mpWallBehaviour->GetState(), RuneWall::eState::Waiting);
    EXPECT_EQ(WallY(), 0.0f);
    const std::vector<std::string> hero = mScene.HeroLog();
    // One message a frame: the hold is sent again each frame, not once at the start.
    ASSERT_EQ(hero.size(), 191u);
    EXPECT_EQ(hero.back(), "DisableControls(true)");
    EXPECT_EQ(mScene.CameraAILog().back(), "SetNewTarget((15130, 1200, 0, 0))");
    mWorld.Frame();
    EXPECT_EQ(mpWallBehaviour->GetState(), RuneWall::eState::Sinking);
    // The frame that ends the wait also makes the first step down, so frame 192 already shows -10.
    EXPECT_EQ(WallY(), -10.0f);

    // 10 a frame, whatever the frame time: paused, it still sinks.
    mWorld.System<Quorvane::TimeSystem>().SetTimeScale(0.0f);
    mWorld.Frame(10);
    EXPECT_EQ(WallY(), -110.0f);
    mWorld.System<Quorvane::TimeSystem>().SetTimeScale(1.0f);
    // From 0, 51 sinking frames pass below -500; the next hands back.
    mWorld.Frame(40);
    // The 50th sinking frame reaches exactly -500 and is not enough; the 51st goes to -510. The
    // hero is still held at this point, as the hand-back waits for the frame after.
    EXPECT_EQ(WallY(), -510.0f);
    EXPECT_EQ(mScene.HeroLog().back(), "DisableControls(true)");
    mWorld.Frame();
    EXPECT_EQ(mpWallBehaviour->GetState(), RuneWall::eState::Down);
    // The frame that hands back no longer moves the wall.
    EXPECT_EQ(WallY(), -510.0f);
    const std::vector<std::string> heroDone = mScene.HeroLog();
    const std::vector<std::string> cameraDone = mScene.CameraAILog();
    // The last two entries show that the release follows directly on a hold, so a single message
    // gives the controls back.
    EXPECT_EQ(std::vector<std::string>(heroDone.end() - 2, heroDone.end()),
              (std::vector<std::string>{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(cameraDone.back(), "ResetTarget()");

    // Then it stays out of the way: the hero's controls and the camera are left alone.
    mWorld.Frame(20);
    // The totals are compared, not the last entries, since a repeated release would leave the same
    // last entry.
    EXPECT_EQ(mScene.HeroLog().size(), heroDone.size());
    EXPECT_EQ(mScene.CameraAILog().size(), cameraDone.size());
}

TEST_F(RunePuzzleTest, CameraTargetFieldKeepsItsDefaultAndDuplicatesCarryTheLookUps) {
    Start();
    EXPECT_EQ(mpWallBehaviour->mCameraTarget[0], 15130.0f);
    EXPECT_EQ(mpWallBehaviour->mCameraTarget[1], 1200.0f);
    // The copy is not attached through the world, so the test owns it and has to set its owner by
    // hand.
    std::unique_ptr<Quorvane::Behaviour> copy(mpSwitchBehaviour->Duplicate());
    copy->SetOwner(mpSwitch);
    // No scene start or frame runs for the copy, so its messages reach the wall and the rune
    // through what it took over from the started switch. The force of 2 is above the 1.5 that
    // breaks the stone elsewhere.
    static_cast<RuneSwitch&>(*copy).TakeForce(2.0f, Math::Vector2(1.0f, 0.0f));
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpWall), (std::vector<std::string>{"Activate()"}));
    EXPECT_EQ(GameTestWorld::MessageLogFor(*mpRune), (std::vector<std::string>{"Activate()"}));
}

TEST_F(RunePuzzleTest, BreakingItSwitchesItsPromptOff) {
    // The prompt over the stone names the key that breaks it; once broken it goes.
    GameObject& prompt = mWorld.MakeObject("RunePrompt", mpSwitch);
    Start();
    EXPECT_TRUE(prompt.IsActive());
    Push(0.5f, 1.0f);
    mWorld.Frame();
    // A hit that only shakes the stone must leave the prompt, since the stone can still be broken.
    EXPECT_TRUE(prompt.IsActive());
    Push(1.5f, 1.0f);
    mWorld.Frame();
    ASSERT_TRUE(mpSwitchBehaviour->mbIsActivated);
    EXPECT_FALSE(prompt.IsActive());
}
