// The hero on the test level, headless on the fake platform in fixed-frame mode
// (frames of one 20 ms step) with scripted keys: the two-frame state switch and
// request priorities, jumping, the ground test and one-way platforms, the attack
// windows and chains, casts and their stamina, damage, death and respawn, and the
// fields' defaults and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/GameLayers.h"
#include "game/player/CharacterController.h"
#include "graphics/SpriteRenderer.h"
#include "physics/CollisionSystem.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/InputManager.h"
#include "runtime/TimeSystem.h"
#include "game/support/HeroEngine.h"
#include "game/support/HeroLevel.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;
using QuorvaneTest::HeroLevel;
using QuorvaneTest::HeroLevelOptions;
using QuorvaneTest::MessageLog;
using CC = Quorvane::CharacterController;

namespace {

// The default bindings' keys.
constexpr uint16_t kRight = eVirtualKey_Right;
constexpr uint16_t kLeft = eVirtualKey_Left;
constexpr uint16_t kUp = eVirtualKey_Up;
constexpr uint16_t kDown = eVirtualKey_Down;
constexpr uint16_t kJump = eVirtualKey_Space;
// Letter keys have virtual key codes equal to their capital letters, so a character literal serves
// as the code.
constexpr uint16_t kAttack = 'C';
constexpr uint16_t kRoll = eVirtualKey_Control;
constexpr uint16_t kSkillY = 'Z';
constexpr uint16_t kSkillB = 'X';

// Tests put keys down on the engine, run frames and read the hero's public fields. A key stays
// down until its KeyUp, so a press can be stretched over as many frames as a case needs.
class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { mpEngine.reset(); }

    // Builds a new engine and level, and so also serves tests that loop over cases. appData is
    // sheet text handed to the engine before the level is built. The log still holds what the
    // level sent while being built; tests that count messages clear it themselves.
    void Start(const HeroLevelOptions& options = HeroLevelOptions(), const std::string& appData = std::string()) {
        mpEngine.reset();
        MessageLog::Clear();
        mpEngine = std::make_unique<HeroEngine>(QUORVANE_SOURCE_DIR, appData);
        mLevel = QuorvaneTest::BuildHeroLevel(*mpEngine, options);
        // A fatal assertion leaves just the function it stands in. Called from SetUp it keeps the
        // test body from running; called within a test, the test goes on after it.
        ASSERT_NE(mLevel.mpController, nullptr);
    }
    HeroEngine& Engine() { return *mpEngine; }
    CC& Hero() { return *mLevel.mpController; }
    // Looks the body up on each call and needs the hero to have one.
    RigidBody& Body() { return *mLevel.mpHero->GetComponent<RigidBody>(); }
    void Frame() { mpEngine->Frame(); }
    void Frames(int n) { mpEngine->Frames(n); }
    // Frames until the hero runs the state, at most limit of them; true when it does.
    bool RunUntil(int state, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            // Tested before the frame, so a state that already runs costs no frame. The phase
            // matters because mnCurrentState still names the old state while a change is under
            // way.
            if (Hero().mnCurrentState == state && Hero().mnStatePhase == CC::ePhase_Running) return true;
            Frame();
        }
        // Looks once more after the last frame, so a state reached exactly at the limit counts.
        return Hero().mnCurrentState == state && Hero().mnStatePhase == CC::ePhase_Running;
    }
    // Settles the hero on the floor, idling.
    // (The first frame runs no fixed step, so the hero first falls and lands.)
    void Settle() {
        // Gives the hero time to fall and land before the state is looked at; Idling alone is no
        // proof, since the hero is in it from the first frame, before it is grounded.
        Frames(30);
        ASSERT_TRUE(RunUntil(CC::eState_Idling)) << Hero().mnCurrentState;
        ASSERT_TRUE(Hero().mbGrounded);
    }
    // Runs one frame and leaves the key down. Press followed by Release therefore takes two
    // frames, which counts in tests that measure time.
    void Press(uint16_t key) {
        mpEngine->KeyDown(key);
        Frame();
    }
    void Release(uint16_t key) {
        mpEngine->KeyUp(key);
        Frame();
    }

    std::unique_ptr<HeroEngine> mpEngine;
    // Its pointers belong to the scene of mpEngine and go stale when Start replaces the engine.
    HeroLevel mLevel;
};

} // namespace

TEST_F(CharacterControllerTest, FirstFrameEntersIdlingAndTheHeroStandsOnTheFloor) {
    // Before the first frame no state has been entered, although mnCurrentState can be read.
    EXPECT_EQ(Hero().mnStatePhase, CC::ePhase_Entering);
    Frame();
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Idling);
    EXPECT_EQ(Hero().mnStatePhase, CC::ePhase_Running);
    Frames(20);
    EXPECT_TRUE(Hero().mbGrounded);
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Idling);
    // The hero is 200 tall and its origin is at its middle, so standing on the floor puts the
    // origin at 100.
    EXPECT_NEAR(mLevel.mpHero->GetTransform().GetGlobalPosition()[1], 100.0f, 2.0f);
}

TEST_F(CharacterControllerTest, AStateChangeTakesTwoFramesWithoutAStateUpdate) {
    Settle();
    // Puts the key down without running a frame, so each of the three following frames can be
    // checked alone.
    mpEngine->KeyDown(kJump);
    Frame(); // Idling's update requests Jumping
    EXPECT_EQ(Hero().mnNextState, CC::eState_Jumping);
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Idling);
    EXPECT_EQ(Hero().mnStatePhase, CC::ePhase_Running);
    Frame(); // leaving Idling
    // The leaving frame changes the phase but not mnCurrentState, so code that reads the state
    // alone cannot tell that Idling has ended.
    EXPECT_EQ(Hero().mnStatePhase, CC::ePhase_Entering);
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Idling);
    Frame(); // entering Jumping
    EXPECT_EQ(Hero().mnStatePhase, CC::ePhase_Running);
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Jumping);
}

// The fall speed is replaced, not added to: 1 + 1000 gives 1001, and up held adds another 100. The
// jump is therefore equally strong whatever the speed was before.
TEST_F(CharacterControllerTest, JumpSetsTheVerticalSpeedToOneThenAddsTheJumpStrength) {
    struct Case {
        bool mbUpHeld;
        float mfExpected;
    };
    for (const Case c : {Case{false, 1001.0f}, Case{true, 1101.0f}}) {
        Start();
        Settle();
        // Pressed a frame before the jump, so that it already counts as held when Jumping is
        // entered.
        if (c.mbUpHeld) Press(kUp);
        mpEngine->KeyDown(kJump);
        // The first frame requests the jump and the second leaves Idling; the speed is set by the
        // third.
        Frames(2);
        ASSERT_EQ(Hero().mnStatePhase, CC::ePhase_Entering);
        Frame(); // Jumping::Enter
        ASSERT_EQ(Hero().mnCurrentState, CC::eState_Jumping);
        EXPECT_FLOAT_EQ(Body().GetLinearVelocity()[1], c.mfExpected) << "up held " << c.mbUpHeld;
        EXPECT_FALSE(Hero().mbGrounded);
        EXPECT_TRUE(Hero().mbJumping);
    }
}

// Idling's update looks at its inputs in turn, and each request overwrites the one before, so the
// order of those checks is the priority. Reordering them changes which action wins.
TEST_F(CharacterControllerTest, InIdlingTheLaterRequestWinsAndAPendingHitBeatsAll) {
    struct Case {
        std::vector<uint16_t> mKeys;
        bool mbHitPending;
        int mnExpected;
    };
    // Each of the first four rows adds one input to the row above and expects the newcomer to win:
    // attack, roll, duck, then a pending hit. The last row shows that skill B by itself requests
    // no state.
    const Case cases[] = {
        {{kAttack}, false, CC::eState_Attacking},
        {{kAttack, kRoll}, false, CC::eState_Rolling},
        {{kAttack, kRoll, kDown}, false, CC::eState_Duck},
        {{kAttack, kRoll, kDown}, true, CC::eState_Flinching},
        {{kSkillB}, false, CC::eState_Idling},
    };
    for (const Case& c : cases) {
        Start();
        Settle();
        // Down counts as held from its second frame on.
        for (uint16_t key : c.mKeys)
            if (key == kDown) Press(kDown);
        // No frame runs between these keys, so all of them are fresh presses in the single frame
        // below.
        for (uint16_t key : c.mKeys)
            if (key != kDown) mpEngine->KeyDown(key);
        // Set directly, so the flag is tested without the state request that TakeDamage makes
        // itself.
        Hero().mbHitPending = c.mbHitPending;
        Frame();
        EXPECT_EQ(Hero().mnNextState, c.mnExpected) << c.mKeys.size() << " keys, hit " << c.mbHitPending;
    }
}

TEST_F(CharacterControllerTest, SkillBAloneOnlySelectsSlotTwo) {
    Settle();
    Press(kSkillB);
    EXPECT_EQ(Hero().mnSkillSlot, 2);
    EXPECT_EQ(Hero().mnNextState, CC::eState_Idling);
    // Three frames would be enough for a state change to complete, had one been requested.
    Frames(3);
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Idling);
}

TEST_F(CharacterControllerTest, RunningMovesAndFacesTheHeldDirectionAndTheGloveFollows) {
    Settle();
    const float x0 = mLevel.mpHero->GetTransform().GetGlobalPosition()[0];
    mpEngine->KeyDown(kLeft);
    // Five frames cover the change of state and the moment the smoothed axis needs to build up.
    ASSERT_TRUE(RunUntil(CC::eState_Running, 5));
    Frames(10);
    EXPECT_FALSE(Hero().mbFaceRight);
    // The sign is the held direction: -1 for left, 0 when neither or both are held.
    EXPECT_EQ(Hero().mnPriorityDir, -1);
    EXPECT_LT(mLevel.mpHero->GetTransform().GetGlobalPosition()[0], x0 - 10.0f);
    EXPECT_LT(mLevel.mpHero->GetTransform().GetGlobalScale()[0], 0.0f) << "the sprite faces the movement";
    ASSERT_FALSE(MessageLog::ArgsOf("Glove", "UpdateGauntlet").empty());
    // The message carries whether the hero faces right, so facing left is logged as false. The
    // last entry is read because the message may be sent many times.
    EXPECT_EQ(MessageLog::ArgsOf("Glove", "UpdateGauntlet").back(), "b 0");
    EXPECT_LT(mLevel.mpGlove->GetTransform().GetPosition()[0], 0.0f);
    mpEngine->KeyUp(kLeft);
    EXPECT_TRUE(RunUntil(CC::eState_Idling, 30)) << "once the smoothed axis is back inside (-0.2, 0.2)";
}

TEST_F(CharacterControllerTest, BothHorizontalButtonsHeldReadAsNoDirection) {
    Settle();
    mpEngine->KeyDown(kLeft);
    mpEngine->KeyDown(kRight);
    Frames(2);
    // Both keys cancel out. The facing stays as it was, so the hero keeps looking right and does
    // not flip.
    EXPECT_FALSE(Hero().ReadHorizontalInput());
    EXPECT_EQ(Hero().mnPriorityDir, 0);
    EXPECT_TRUE(Hero().mbFaceRight);
}

// ---- the ground test ----

class GroundTest : public CharacterControllerTest {
protected:
    // The hero floats at (0, 500) without gravity; the floor is moved away and a
    // test box takes its place once the level has settled.
    void SetUp() override {
        // The complete level is built first and then taken apart, so the hero has everything it
        // needs for its fixed step.
        CharacterControllerTest::SetUp();
        Body().Set_ToggleGravity(false);
        Body().SetLinearVel(Math::Vector4());
        mLevel.mpHero->GetTransform().SetGlobalPosition(Math::Vector4(0.0f, 500.0f, 5.0f, 1.0f));
        // The body keeps a position of its own, so it is set along with the transform's.
        Body().SetPosition(Math::Vector4(0.0f, 500.0f, 5.0f, 1.0f));
        GameObject* floor = Engine().Scenes().FindGameObject(OString("Floor"));
        // Floor, platform and enemy go 5000 units away, so that the two rays can meet nothing but
        // the box under test.
        floor->GetTransform().SetPosition(Math::Vector4(0.0f, -5000.0f, 0.0f, 1.0f));
        mLevel.mpPlatform->GetTransform().SetPosition(Math::Vector4(5000.0f, 300.0f, 0.0f, 1.0f));
        mLevel.mpEnemy->GetTransform().SetPosition(Math::Vector4(-5000.0f, 50.0f, 0.0f, 1.0f));
        // Test ground may cut into the hero's body: no contact may push it.
        Engine().Collision().SetIgnore(kPlayerLayer, kGroundLayer, true);
    }
    // A static box 100 tall, rotated by degrees, whose top surface crosses the
    // vertical through its centre x at y = top.
    Convex& AddGround(float x, float top, float width, float degrees = 0.0f, bool trigger = false) {
        // Made by hand with the same parts as a piece of the level: an active object, a collider
        // on the ground layer and a body.
        GameObject& box = *Engine().Scenes().GetCurrentScene().CreateGameObject(GUIDGenerator::GetUniqueID());
        box.SetFlag(eObjFlag_Active);
        const float radians = degrees * 0.017453292f;
        // Tilting a slab makes it thicker along the vertical: its surface lies 50 / cos above the
        // centre. At 50 degrees that is 77.8, so a top at 430 puts the centre at 352.2.
        box.GetTransform().SetPosition(x, top - 50.0f / std::cos(radians), 0.0f);
        box.GetTransform().SetScale(width, 100.0f, 1.0f);
        box.GetTransform().SetRotation(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(radians));
        Convex* convex = ComponentDonor<Convex>::GetDonor()->CreateComponent();
        convex->SetFlags(eObjFlag_Active);
        // The ground test must find this layer even though SetUp turned off the contacts between
        // it and the player.
        convex->SetColLayer(kGroundLayer);
        convex->SetTrigger(trigger);
        // The collider joins its object before Init, and the object's transform is already final
        // by then.
        box.AddComponent(convex);
        convex->Init();
        RigidBody* body = ComponentDonor<RigidBody>::GetDonor()->CreateComponent();
        body->SetFlags(eObjFlag_Active);
        // A mass of 0 makes the body immovable, so the box stays where the case puts it.
        body->SetMass(0.0f);
        box.AddComponent(body);
        body->Init();
        return *convex;
    }
};

TEST_F(GroundTest, TwoRaysThirtyUnitsEitherSideFindGroundWithinTheAllowance) {
    // The rays start at y = 500 - 200 / 5 = 460 and reach 70 units down.
    struct Case {
        const char* mpWhat;
        float mfX, mfTop, mfWidth, mfDegrees;
        bool mbTrigger;
        bool mbExpected;
    };
    // The rays run from y = 460 down to 390 at x = -30 and 30. A box 40 wide at x = 40 covers 20
    // to 60 and meets the right ray; at x = 0 it covers -20 to 20 and meets neither. On the 52
    // degree slope one ray would still hit at 391.6, within reach, so it is the steepness that
    // rules it out.
    const Case cases[] = {
        {"flat ground under both rays", 0.0f, 420.0f, 200.0f, 0.0f, false, true},
        {"ground under the right ray only", 40.0f, 420.0f, 40.0f, 0.0f, false, true},
        {"ground under the left ray only", -40.0f, 420.0f, 40.0f, 0.0f, false, true},
        {"ground between the rays only", 0.0f, 420.0f, 40.0f, 0.0f, false, false},
        {"ground just within the allowance", 0.0f, 391.0f, 200.0f, 0.0f, false, true},
        {"ground beyond the allowance", 0.0f, 389.0f, 200.0f, 0.0f, false, false},
        {"a trigger", 0.0f, 420.0f, 200.0f, 0.0f, true, false},
        // One ray starts inside the slope; the other meets it within reach.
        {"a slope of 50 degrees (normal y 0.643)", 0.0f, 430.0f, 400.0f, 50.0f, false, true},
        {"a slope of 52 degrees (normal y 0.616)", 0.0f, 430.0f, 400.0f, 52.0f, false, false},
    };
    for (const Case& c : cases) {
        // Rebuilds the level for each case, which also removes the previous case's box.
        SetUp();
        AddGround(c.mfX, c.mfTop, c.mfWidth, c.mfDegrees, c.mbTrigger);
        Frames(3); // the first two frames run no fixed step; the third's places the colliders
        EXPECT_EQ(Hero().CheckLanded(), c.mbExpected) << c.mpWhat;
        // The stored flag comes from the hero's own steps during the three frames, and has to
        // agree with the direct call.
        EXPECT_EQ(Hero().mbGrounded, c.mbExpected) << c.mpWhat << " (the fixed step's own test)";
    }
}

// ---- one-way platforms ----

TEST_F(CharacterControllerTest, OneWayPlatformSwitchesOnlyBeyondBothExclusiveThresholds) {
    // The platform's top is y = 310; the switch compares it with the hero's origin.
    struct Case {
        float mfHeroY;
        bool mbStartIgnored;
        bool mbExpectIgnored;
    };
    // Ignoring starts when the top is more than 68 above the hero's origin and ends when it is
    // more than 122 below: 310 - 241 = 69 and 433 - 310 = 123. In between the switch keeps its
    // state, which is why those rows are run from both starting values.
    const Case cases[] = {
        {241.0f, false, true},  // top 69 above the origin: pass through
        {242.0f, false, false}, // exactly 68 above: unchanged
        {242.0f, true, true},
        {433.0f, true, false},  // top 123 below the origin: stand on it
        {432.0f, true, true},   // exactly 122 below: unchanged
        {432.0f, false, false},
        {350.0f, true, true},   // between the bounds: unchanged
        {350.0f, false, false},
    };
    Settle();
    // The contact is made by hand; the other object is the one thing this test fills in.
    CollisionEvent contact;
    contact.mpOtherObject = mLevel.mpPlatform;
    for (const Case& c : cases) {
        Engine().Collision().SetIgnore(kPlayerLayer, kPassableLayer, c.mbStartIgnored);
        mLevel.mpHero->GetTransform().SetGlobalPosition(Math::Vector4(0.0f, c.mfHeroY, 5.0f, 1.0f));
        Hero().OnCollisionEnter(contact);
        EXPECT_EQ(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer), c.mbExpectIgnored)
            << c.mfHeroY << " " << c.mbStartIgnored;
        // Enter may have flipped the switch, so the starting value is put back before Stay is
        // tried on its own.
        Engine().Collision().SetIgnore(kPlayerLayer, kPassableLayer, c.mbStartIgnored);
        Hero().OnCollisionStay(contact);
        EXPECT_EQ(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer), c.mbExpectIgnored) << "stay " << c.mfHeroY;
    }
}

TEST_F(CharacterControllerTest, ContactsOffTheOneWayLayerNeverSwitchIt) {
    Settle();
    CollisionEvent contact;
    contact.mpOtherObject = mLevel.mpPlatform;
    // The platform's top is 210 above this origin, far past the threshold, so on the one-way layer
    // this contact would switch ignoring on.
    mLevel.mpHero->GetTransform().SetGlobalPosition(Math::Vector4(0.0f, 100.0f, 5.0f, 1.0f));
    Convex* platform = mLevel.mpPlatform->GetComponent<Convex>();
    // 0x20 is a bit the game leaves unused.
    for (const uint32_t layer : {kGroundLayer, 0x20u, kColLayerGlobal}) {
        // The old layer is cleared before the new one is set, so the contact shows just the layer
        // under test.
        platform->ResetColLayer();
        platform->SetColLayer(layer);
        Engine().Collision().SetIgnore(kPlayerLayer, kPassableLayer, false);
        Hero().OnCollisionEnter(contact);
        EXPECT_FALSE(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer)) << layer;
    }
}

TEST_F(CharacterControllerTest, DownAndJumpOnAPlatformDropsThroughWithoutJumping) {
    HeroLevelOptions onPlatform;
    // The platform's top at 310 plus the 100 from the hero's feet to its origin.
    onPlatform.mfHeroY = 410.0f;
    Start(onPlatform);
    Settle();
    EXPECT_NEAR(mLevel.mpHero->GetTransform().GetGlobalPosition()[1], 410.0f, 2.0f) << "stands on the platform";
    // Down has to be held already when jump is pressed, hence the extra frame.
    Press(kDown);
    mpEngine->KeyDown(kJump);
    Frame();
    EXPECT_TRUE(Hero().mbDropThrough);
    // The drop opens one-way platforms for the player and for ground enemies alike, because the
    // switch works on whole layers and not on one platform.
    EXPECT_TRUE(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer));
    EXPECT_TRUE(Engine().Collision().ToIgnore(kEnemyGroundLayer, kPassableLayer));
    EXPECT_NE(Hero().mnNextState, CC::eState_Jumping) << "no gamepad: down held means no jump";
    // Both keys are let go at once, so the rest of the fall has to go on without input.
    mpEngine->KeyUp(kJump);
    mpEngine->KeyUp(kDown);
    ASSERT_TRUE(RunUntil(CC::eState_Falling, 100));
    EXPECT_FALSE(Hero().mbDropThrough) << "Falling takes the drop over";
    EXPECT_TRUE(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer));
    // Idling comes after Landing, and Landing is what turns platforms solid again; the layer check
    // therefore waits for it.
    ASSERT_TRUE(RunUntil(CC::eState_Idling, 300));
    EXPECT_NEAR(mLevel.mpHero->GetTransform().GetGlobalPosition()[1], 100.0f, 2.0f) << "landed on the floor";
    EXPECT_FALSE(Engine().Collision().ToIgnore(kPlayerLayer, kPassableLayer)) << "Landing makes platforms solid again";
}

// ---- attacks ----

TEST_F(CharacterControllerTest, AttackQueuesAPressOnlyInsideItsWindowAndChainsAtItsEnd) {
    Settle();
    Press(kAttack);
    // The key is released so that the next Press is a new press and not a held key.
    Release(kAttack);
    ASSERT_TRUE(RunUntil(CC::eState_Attacking, 5));
    EXPECT_EQ(Hero().mnCurrentAttackChain, 1);
    // Early in the hit (more than 0.7 x 0.3 s left) a press is not queued.
    ASSERT_GT(Hero().mfTimer, 0.7f * Hero().mfAttackDelay);
    Press(kAttack);
    EXPECT_FALSE(Hero().mbSpammedAttack);
    Release(kAttack);
    while (Hero().mfTimer >= 0.7f * Hero().mfAttackDelay) Frame();
    Press(kAttack);
    // A press inside the window is merely remembered; the chain moves on later, when the hit is
    // nearly over.
    EXPECT_TRUE(Hero().mbSpammedAttack);
    EXPECT_EQ(Hero().mnCurrentAttackChain, 1) << "executed only once less than 0.15 x the delay remains";
    Release(kAttack);
    while (Hero().mnCurrentAttackChain == 1) {
        // The timer is read before the frame, because the new hit sets it again within that frame.
        const float before = Hero().mfTimer;
        Frame();
        if (Hero().mnCurrentAttackChain == 2) {
            // The value before the frame less one frame's length is what the timer stood at when
            // the hit was chosen: it must be below 0.15 x 0.3 = 0.045 s.
            EXPECT_LT(before - HeroEngine::kFrameSeconds, 0.15f * Hero().mfAttackDelay);
        }
    }
    EXPECT_EQ(Hero().mnCurrentState, CC::eState_Attacking) << "the next hit starts without leaving the state";
    EXPECT_EQ(Hero().mnCurrentAttackChain, 2);
}

// Run once in each mode, since the fourth hit differs: sheet 6 in force mode and 7 in the other.
TEST_F(CharacterControllerTest, FourHitChainDamagesTheDummyThroughTheHitBox) {
    for (const bool bForce : {true, false}) {
        Start();
        // Set to 10 so that the push can be read off the log: three hits send 10 and the last one
        // sends twice that.
        Hero().mfAttackKnockback = 10.0f;
        Settle();
        Hero().mbIsInForce = bForce;
        MessageLog::Clear();
        std::vector<int> sheets;
        // Ends after four hits or 400 frames, so a chain that stalls fails the comparison and does
        // not hang the test.
        for (int i = 0; i < 400 && sheets.size() < 4; ++i) {
            // Keep pressing: every press inside a window queues the next hit.
            if (i % 2 == 0) mpEngine->KeyDown(kAttack); else mpEngine->KeyUp(kAttack);
            // The number is kept from before the frame. A change to a value other than 0 is a new
            // hit, while 0 means that the chain has ended.
            const int chain = Hero().mnCurrentAttackChain;
            Frame();
            if (Hero().mnCurrentAttackChain != chain && Hero().mnCurrentAttackChain != 0)
                sheets.push_back(mLevel.mpHero->GetComponent<SpriteRenderer>()->GetCurrentSheet());
        }
        mpEngine->KeyUp(kAttack);
        // Lets the last hit run out, so that its hit box can still deliver its damage.
        Frames(40);
        EXPECT_EQ(sheets, (std::vector<int>{3, 4, 5, bForce ? 6 : 7})) << "force " << bForce;
        // Exactly one damage message per hit: the box must not strike the same enemy twice within
        // one swing.
        EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeDamage"), (std::vector<std::string>(4, "f 1")));
        EXPECT_EQ(MessageLog::ArgsOf("Enemy", "TakeForce"),
                  (std::vector<std::string>{"f 10, v2 (1, 0)", "f 10, v2 (1, 0)", "f 10, v2 (1, 0)",
                                            "f 20, v2 (1, 0)"}));
    }
}

TEST_F(CharacterControllerTest, InTheAirTheChainGoesOneTwoThreeTwoThree) {
    HeroLevelOptions high;
    // High enough that the hero does not land during the five hits, which the assertion in the
    // loop checks on every frame.
    high.mfHeroY = 2000.0f;
    Start(high);
    Frames(3);
    ASSERT_FALSE(Hero().mbGrounded);
    std::vector<int> sheets;
    for (int i = 0; i < 400 && sheets.size() < 5; ++i) {
        if (i % 2 == 0) mpEngine->KeyDown(kAttack); else mpEngine->KeyUp(kAttack);
        const unsigned before = mLevel.mpHero->GetComponent<SpriteRenderer>()->GetCurrentSheet();
        const float timer = Hero().mfTimer;
        Frame();
        const unsigned after = mLevel.mpHero->GetComponent<SpriteRenderer>()->GetCurrentSheet();
        // The timer runs down within a hit, so a rise marks a new one even if the sheet has not
        // changed.
        const bool bNewHit = Hero().mnCurrentState == CC::eState_Attacking &&
                             (before != after || Hero().mfTimer > timer);
        if (bNewHit) sheets.push_back(static_cast<int>(after));
        ASSERT_FALSE(Hero().mbGrounded) << "every aerial hit lifts the body";
    }
    // After the third hit the chain goes back to the second, not the first, so aerial attacks can
    // go on without the ground finisher.
    EXPECT_EQ(sheets, (std::vector<int>{3, 4, 5, 4, 5}));
}

// ---- casts and stamina ----

TEST_F(CharacterControllerTest, ACastIsRefusedWithoutStaminaAndPaidWithIt) {
    struct Case {
        bool mbForce;
        float mfMana;
        bool mbCasts;
        float mfManaAfter;
    };
    // The sheets' costs: Blast_Cost 25, Slam_Cost 30.
    const Case cases[] = {
        {true, 24.0f, false, 24.0f},
        {true, 25.0f, true, 0.0f},
        {false, 29.0f, false, 29.0f},
        {false, 100.0f, true, 70.0f},
    };
    for (const Case& c : cases) {
        Start();
        Settle();
        Hero().mbIsInForce = c.mbForce;
        Hero().mfCurrMana = c.mfMana;
        // Holds regeneration off during the frame, so the stamina afterwards shows the cost alone.
        // A paid cast then replaces this delay with 1.5 s.
        Hero().mfManaRegenDelay = 10.0f;
        MessageLog::Clear();
        mpEngine->KeyDown(kSkillY);
        Frame();
        EXPECT_EQ(Hero().mnNextState == CC::eState_Casting, c.mbCasts) << c.mbForce << " " << c.mfMana;
        EXPECT_FLOAT_EQ(Hero().mfCurrMana, c.mfManaAfter);
        // A refused cast shakes the interface camera once as feedback; a paid one does not.
        EXPECT_EQ(MessageLog::Count("UI Camera", "InvokeShake"), c.mbCasts ? 0u : 1u);
        if (!c.mbCasts) {
            EXPECT_EQ(MessageLog::ArgsOf("UI Camera", "InvokeShake"), std::vector<std::string>{"f 0.5, f 45, f 20, f 2"});
        }
        if (c.mbCasts) {
            EXPECT_FLOAT_EQ(Hero().mfManaRegenDelay, 1.5f);
            EXPECT_EQ(MessageLog::Count("PlayerUI", "SetStaminaPercentage"), 1u);
        }
    }
}

TEST_F(CharacterControllerTest, StaminaRegeneratesAfterItsDelayAndMayOvershoot) {
    Settle();
    Hero().mfCurrMana = 99.9f;
    Hero().mfManaRegenDelay = 0.0f;
    Frame();
    // One frame of 0.02 s at 25 a second adds 0.5, so 99.9 becomes 100.4. The sum is not cut at
    // the maximum in that frame, so a reader of this field can meet more than mfMaxMana.
    EXPECT_FLOAT_EQ(Hero().mfCurrMana, 99.9f + HeroEngine::kFrameSeconds * 25.0f);
    EXPECT_GT(Hero().mfCurrMana, Hero().mfMaxMana);
}

// ---- damage, death and respawn ----

TEST_F(CharacterControllerTest, TakeDamageAndTakeForceHonourTheirGuards) {
    struct Case {
        const char* mpWhat;
        float mfInvul;
        bool mbPending;
        bool mbDead;
        bool mbTakesDamage;
        bool mbTakesForce;
    };
    const Case cases[] = {
        {"open", 0.0f, false, false, true, true},
        {"invulnerable", 0.5f, false, false, false, false},
        {"hit pending", 0.0f, true, false, false, true},
        {"dead", 0.0f, false, true, false, false},
    };
    for (const Case& c : cases) {
        Start();
        Settle();
        // Any sideways speed read later must come from the push.
        Body().SetLinearVel(Math::Vector4());
        Hero().mfInvulTimer = c.mfInvul;
        Hero().mbHitPending = c.mbPending;
        Hero().mbDead = c.mbDead;
        MessageLog::Clear();
        Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 10.0f, 0.5f);
        EXPECT_FLOAT_EQ(Hero().mfCurrHealth, c.mbTakesDamage ? 90.0f : 100.0f) << c.mpWhat;
        EXPECT_EQ(MessageLog::Count("PlayerUI", "TakeImpact"), c.mbTakesDamage ? 1u : 0u) << c.mpWhat;
        if (c.mbTakesDamage) {
            EXPECT_EQ(Hero().mnNextState, CC::eState_Flinching);
            EXPECT_FLOAT_EQ(Hero().mfInvulTimer, 2.0f);
            // The interface gets the remaining share, 90 / 100 = 0.9, and not the damage.
            EXPECT_EQ(MessageLog::ArgsOf("PlayerUI", "GoToHealthPercentage"), std::vector<std::string>{"f 0.9"});
            EXPECT_EQ(MessageLog::ArgsOf("Main Camera", "InvokeShake"),
                      std::vector<std::string>{"f 0.5, f 30, f 10, f 3"});
            // The force below now meets the 2 s of invulnerability the hit started.
            Hero().mfInvulTimer = 0.0f;
        }
        MessageLog::Clear();
        Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeForce", 0.5f, Math::Vector2(-1.0f, 0.0f));
        EXPECT_EQ(Body().GetLinearVelocity()[0] != 0.0f, c.mbTakesForce) << c.mpWhat;
        EXPECT_EQ(MessageLog::Count("Main Camera", "InvokeShake"), c.mbTakesForce ? 1u : 0u) << c.mpWhat;
        if (c.mbTakesForce) {
            // The force is scaled by mfInternalForceMultiplier, 1000 by default, and divided by
            // 100: 0.5 becomes a speed of 5 in the push's direction.
            EXPECT_FLOAT_EQ(Body().GetLinearVelocity()[0], -0.5f * 1000.0f / 100.0f);
            // The shake grows with the push: its first value is the force divided by 100, 0.5 /
            // 100 = 0.005.
            EXPECT_EQ(MessageLog::ArgsOf("Main Camera", "InvokeShake")[0], "f 0.005, f 40, f 32, f 4");
            EXPECT_TRUE(Hero().mbFaceRight) << "turns toward the push's origin";
        }
    }
}

// Handlers match on the exact number and types of arguments. A sender that passes ints, doubles or
// another vector type gets no error and no effect, so the fields checked below stay unchanged.
TEST_F(CharacterControllerTest, MessagesOfOtherTuplesAreNotDelivered) {
    Settle();
    BehaviourSystem& behaviours = Engine().Behaviours();
    behaviours.SendMessage(mLevel.mpHero, "TakeDamage", 10.0f);
    behaviours.SendMessage(mLevel.mpHero, "TakeDamage", 10, 1);
    behaviours.SendMessage(mLevel.mpHero, "TakeDamage", 10.0, 1.0);
    behaviours.SendMessage(mLevel.mpHero, "TakeForce", 5.0f, Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    behaviours.SendMessage(mLevel.mpHero, "SetComboTimer", 3);
    behaviours.SendMessage(mLevel.mpHero, "DisableControls", 1);
    behaviours.SendMessage(mLevel.mpHero, "SetSpawnPoint", Math::Vector2(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(Hero().mfCurrHealth, 100.0f);
    EXPECT_FLOAT_EQ(Hero().mfComboTimer, 0.0f);
    EXPECT_FALSE(Hero().mbDisableControls);
    EXPECT_EQ(Hero().mnNextState, CC::eState_Idling);
}

TEST_F(CharacterControllerTest, SmallHandlersStoreWhatTheirMessagesCarry) {
    Settle();
    BehaviourSystem& behaviours = Engine().Behaviours();
    MessageLog::Clear();
    behaviours.SendMessage(mLevel.mpHero, "IncreaseCombo");
    behaviours.SendMessage(mLevel.mpHero, "IncreaseCombo");
    // Each message raises the count by one and reports the new total to the interface as an
    // unsigned number.
    EXPECT_EQ(MessageLog::ArgsOf("PlayerUI", "SetCounter"), (std::vector<std::string>{"u 1", "u 2"}));
    // The handler stores the value as it is, even a negative one. The next frame sees that the
    // time has run out, clears the count and sets the timer to 0.
    behaviours.SendMessage(mLevel.mpHero, "SetComboTimer", -0.5f);
    EXPECT_FLOAT_EQ(Hero().mfComboTimer, -0.5f);
    Frame();
    EXPECT_EQ(Hero().mnComboCount, 0);
    EXPECT_FLOAT_EQ(Hero().mfComboTimer, 0.0f);
    // The respawn point is taken over with all four components.
    behaviours.SendMessage(mLevel.mpHero, "SetSpawnPoint", Math::Vector4(7.0f, 8.0f, 9.0f, 1.0f));
    EXPECT_EQ(Hero().mvRespawnPoint, Math::Vector4(7.0f, 8.0f, 9.0f, 1.0f));
    behaviours.SendMessage(mLevel.mpHero, "DisableControls", true);
    EXPECT_TRUE(Hero().mbDisableControls);
    // No result is compared here; the call just has to run through the message system without
    // arguments.
    behaviours.SendMessage(mLevel.mpHero, "CheckLanded");
}

TEST_F(CharacterControllerTest, HealthExactlyZeroDoesNotKill) {
    Settle();
    // 100 - 100 leaves exactly 0 and the hero lives; death takes a value below that, such as the
    // 150 damage of the fatal hit test.
    Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(Hero().mfCurrHealth, 0.0f);
    EXPECT_FALSE(Hero().mbDead);
}

TEST_F(CharacterControllerTest, RollIsInvulnerableForTheWholeRollPlusHalfASecond) {
    Settle();
    Press(kRoll);
    Release(kRoll);
    ASSERT_TRUE(RunUntil(CC::eState_Rolling, 5));
    // The roll costs 25 of the 100 stamina, taken by the time Rolling has been entered.
    EXPECT_FLOAT_EQ(Hero().mfCurrMana, 75.0f);
    int rollFrames = 0;
    while (Hero().mnCurrentState == CC::eState_Rolling) {
        EXPECT_FLOAT_EQ(Hero().mfInvulTimer, 0.5f) << "does not run down while rolling";
        // A hit is tried in each frame of the roll. If a single one got through, the health check
        // after the loop would fail.
        Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 10.0f, 1.0f);
        Frame();
        ++rollFrames;
    }
    EXPECT_GE(rollFrames, 20) << "0.4 s of roll";
    EXPECT_FLOAT_EQ(Hero().mfCurrHealth, 100.0f);
    int invulFrames = 0;
    // The countdown starts when the roll ends. The limit of 100 frames keeps the loop finite if
    // the timer did not move.
    while (Hero().mfInvulTimer > 0.0f && invulFrames < 100) {
        Frame();
        ++invulFrames;
    }
    EXPECT_NEAR(invulFrames * HeroEngine::kFrameSeconds, 0.5f, 0.05f);
}

TEST_F(CharacterControllerTest, FatalHitFlinchesDiesInSlowMotionAndRespawnsAtTheSheetsSpawnPoint) {
    const std::string appData =
        "[START__Number Of Elements]\n2,\n[END__Number Of Elements]\n[START__0]\n1,\"SpawnPositionX\",-300,\n"
        "[END__0]\n[START__1]\n1,\"SpawnPositionY\",150,\n[END__1]\n";
    // The sheet has to be there before the level starts, because that is when the spawn point is
    // read.
    Start(HeroLevelOptions(), appData);
    EXPECT_EQ(Hero().mvRespawnPoint[0], -300.0f);
    EXPECT_EQ(Hero().mvRespawnPoint[1], 150.0f);
    Settle();
    mpEngine->KeyDown(kRight);
    Frames(20);
    mpEngine->KeyUp(kRight);
    Settle();
    const float x = mLevel.mpHero->GetTransform().GetGlobalPosition()[0];
    // The hero must stand clear of x = -300, or the return to the spawn point at the end could not
    // be seen.
    EXPECT_GT(x, -250.0f);
    MessageLog::Clear();
    Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 150.0f, 1.0f);
    // Set within the message itself, although the Death state is reached only after the flinch.
    EXPECT_TRUE(Hero().mbDead);
    ASSERT_TRUE(RunUntil(CC::eState_Flinching, 5));
    ASSERT_TRUE(RunUntil(CC::eState_Death, 20)) << "Death wins over Falling";
    EXPECT_EQ(MessageLog::Count("Fader", "StartFade"), 1u);
    // Enemies are told of the death with true and of the respawn with false, so they can drop the
    // hero as a target and take it up again.
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "SetPlayerDeath"), std::vector<std::string>{"b 1"});
    Frames(10);
    // Below 0.9 rather than an exact value, because the scale is still changing over these frames.
    EXPECT_LT(Engine().Time().GetTimeScale(), 0.9f) << "slow motion";
    EXPECT_TRUE(Hero().mbDisableControls);
    // Further hits are ignored until the respawn.
    Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 10.0f, 1.0f);
    // A long limit, since the wait before the respawn runs while time is slowed.
    ASSERT_TRUE(RunUntil(CC::eState_Idling, 600));
    EXPECT_FALSE(Hero().mbDead);
    EXPECT_FALSE(Hero().mbDisableControls);
    EXPECT_FLOAT_EQ(Hero().mfCurrHealth, 100.0f);
    // Has to be exactly 1 again, or the whole game would go on running slow after the respawn.
    EXPECT_EQ(Engine().Time().GetTimeScale(), 1.0f);
    EXPECT_NEAR(mLevel.mpHero->GetTransform().GetGlobalPosition()[0], -300.0f, 5.0f);
    EXPECT_EQ(MessageLog::Count("Fader", "StartFadeReverse"), 1u);
    EXPECT_EQ(MessageLog::Count("CameraAI", "ResetTarget"), 1u);
    EXPECT_EQ(MessageLog::ArgsOf("Enemy", "SetPlayerDeath"), (std::vector<std::string>{"b 1", "b 0"}));
    EXPECT_EQ(MessageLog::ArgsOf("PlayerUI", "GoToHealthPercentage").back(), "f 1");
    // The player and the enemies must meet again; if a layer switch outlived the death, enemies
    // could no longer touch the hero.
    EXPECT_FALSE(Engine().Collision().ToIgnore(kPlayerLayer, kEnemyLayer));
}

TEST_F(CharacterControllerTest, ASheetWithoutOneSpawnCoordinateKeepsThatCoordinate) {
    const std::string appData =
        "[START__Number Of Elements]\n1,\n[END__Number Of Elements]\n[START__0]\n1,\"SpawnPositionX\",-300,\n"
        "[END__0]\n";
    Start(HeroLevelOptions(), appData);
    EXPECT_EQ(Hero().mvRespawnPoint[0], -300.0f);
    // A missing entry leaves that coordinate at the height the hero starts from, while X is still
    // taken from the sheet.
    EXPECT_EQ(Hero().mvRespawnPoint[1], 100.0f) << "not moved to 0";
}

// ---- fields ----

TEST_F(CharacterControllerTest, FieldsAreReflectedUnderTheirNamesWithTheirDefaults) {
    const CC fresh;
    // A field added to or removed from the reflected list changes this count, so the number has to
    // be kept in step.
    EXPECT_EQ(CC::ReflectedFields().size(), 46u);
    EXPECT_FLOAT_EQ(fresh.mfAnalogSens, 0.2f);
    EXPECT_FLOAT_EQ(fresh.mfFallAllowance, 0.0f);
    EXPECT_EQ(fresh.mnStateDebug, -1);
    // A new controller starts in the entering phase, so its first frame runs the first state's
    // entry before any update.
    EXPECT_EQ(fresh.mnStatePhase, CC::ePhase_Entering);
    EXPECT_FLOAT_EQ(fresh.mfInternalForceMultiplier, 1000.0f);
    EXPECT_STREQ(fresh.GetBehaviourName(), "CharacterController");
    // The level's value came through the scene file.
    EXPECT_FLOAT_EQ(Hero().mfFallAllowance, 70.0f);
}

// Tuning is carried over, while run-time state starts afresh: the toggles are off, the death
// counter is back at 4 and the body pointer is null until the copy finds its own.
TEST_F(CharacterControllerTest, DuplicateCopiesTuningAndResetsTheDebugToggles) {
    Hero().mfMaxSpeed = 80.0f;
    Hero().GodMode = true;
    Hero().mfDeathCounter = 1.0f;
    Hero().mbDropThrough = true;
    std::unique_ptr<Behaviour> copy(Hero().Duplicate());
    auto& c = static_cast<CC&>(*copy);
    EXPECT_FLOAT_EQ(c.mfMaxSpeed, 80.0f);
    EXPECT_FALSE(c.GodMode);
    EXPECT_FLOAT_EQ(c.mfDeathCounter, 4.0f);
    EXPECT_FALSE(c.mbDropThrough);
    EXPECT_EQ(c.mpRigidBody, nullptr);
    EXPECT_NE(c.GetID(), Hero().GetID());
    // The copy's states work on the copy.
    c.mbHitPending = true;
    // The state objects must refer to the controller that holds them; if the copy shared the
    // original's, a change on one would show up on the other.
    EXPECT_FALSE(Hero().mbHitPending);
}

TEST_F(CharacterControllerTest, AHeroWithoutItsOptionalPartsRunsEveryStateWithoutThem) {
    HeroLevelOptions bare;
    bare.mbBareHero = true;
    Start(bare);
    Settle();
    // One key for each action in turn, each followed by 40 frames, so that the state it starts can
    // run its course before the next.
    for (const uint16_t key : {kJump, kAttack, kRoll, kSkillY, kDown}) {
        Press(key);
        Release(key);
        Frames(40);
    }
    // More damage than the hero has health, to take the bare hero through death and respawn as
    // well.
    Engine().Behaviours().SendMessage(mLevel.mpHero, "TakeDamage", 500.0f, 1.0f);
    ASSERT_TRUE(RunUntil(CC::eState_Death, 30));
    EXPECT_TRUE(RunUntil(CC::eState_Idling, 600));
}

TEST_F(CharacterControllerTest, FormModeAerialSkillSlamsDownAndLandsWithTheTremor) {
    HeroLevelOptions high;
    high.mfHeroY = 800.0f;
    Start(high);
    Frames(3);
    ASSERT_FALSE(Hero().mbGrounded);
    // Selects the form mode, in which the aerial skill is the slam and not the blast.
    Hero().mbIsInForce = false;
    const float mana = Hero().mfCurrMana;
    mpEngine->KeyDown(kSkillY);
    Frames(2); // held from its second frame
    EXPECT_EQ(Hero().mnNextState, CC::eState_Casting);
    // The double jump is taken away with the request and given back on landing, so a slam cannot
    // be followed by another jump in the air.
    EXPECT_FALSE(Hero().mbCanDoubleJump);
    ASSERT_TRUE(RunUntil(CC::eState_Casting, 5));
    mpEngine->KeyUp(kSkillY);
    EXPECT_EQ(Hero().mnCastMode, 2) << "DownSmash";
    EXPECT_LT(Body().GetLinearVelocity()[1], -1000.0f) << "thrown down";
    // The stamina is unchanged after the cast began, unlike on the ground, where the same mode
    // charges 30.
    EXPECT_FLOAT_EQ(Hero().mfCurrMana, mana) << "aerial skills cost nothing";
    // Cleared after the throw, so the shake and the tremor messages found below belong to the
    // landing.
    MessageLog::Clear();
    ASSERT_TRUE(RunUntil(CC::eState_Landing, 200));
    // A landing after the slam lasts four times the usual delay, which is read here in the frame
    // that enters Landing.
    EXPECT_FLOAT_EQ(Hero().mfTimer, 4.0f * Hero().mfLandDelay);
    EXPECT_EQ(MessageLog::ArgsOf("Main Camera", "InvokeShake"), std::vector<std::string>{"f 100, f 10, f 8, f 8"});
    EXPECT_EQ(MessageLog::ArgsOf("TremorFX", "SendDamage"), std::vector<std::string>{"f 1"});
    EXPECT_EQ(MessageLog::ArgsOf("TremorFX", "SendForce"), std::vector<std::string>{"f 0, v2 (0, 1)"});
    EXPECT_TRUE(Hero().mbCanDoubleJump);
    EXPECT_TRUE(RunUntil(CC::eState_Idling, 40));
}

TEST_F(CharacterControllerTest, FunctionKeysToggleGodModeAndUnlimitedStamina) {
    Settle();
    Press(eVirtualKey_F1);
    Release(eVirtualKey_F1);
    // Function key codes follow one another, so F1 + 1 is F2.
    Press(eVirtualKey_F1 + 1);
    Release(eVirtualKey_F1 + 1);
    EXPECT_TRUE(Hero().GodMode);
    EXPECT_TRUE(Hero().GodStam);
    Hero().mfCurrHealth = 10.0f;
    Hero().mfCurrMana = 10.0f;
    // Both values were lowered by hand; one frame has to fill them up again while the toggles are
    // on.
    Frame();
    EXPECT_FLOAT_EQ(Hero().mfCurrHealth, 100.0f);
    EXPECT_FLOAT_EQ(Hero().mfCurrMana, 100.0f);
    EXPECT_EQ(mLevel.mpHero->GetComponent<SpriteRenderer>()->GetTint(), Math::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
    // The key was released above, so this is a second press and turns the mode off. The tint
    // returns to white even though unlimited stamina is still on.
    Press(eVirtualKey_F1);
    EXPECT_FALSE(Hero().GodMode);
    EXPECT_EQ(mLevel.mpHero->GetComponent<SpriteRenderer>()->GetTint(), Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
}
