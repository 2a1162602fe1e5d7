// The skill relay and the facing rule: the three messages reach the direct child
// objects only, in child order, with the identical values; the relay turns itself
// before its children; the countdown removes the prefab on the first update below
// 0 and never restarts; MirrorScaleToFacing's cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/player/MirrorScaleToFacing.h"
#include "game/player/SkillRelay.h"
#include "objects/GameObject.h"
#include "game/support/HeroEngine.h"
#include "game/support/HeroLevel.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;
using QuorvaneTest::MessageLog;
using QuorvaneTest::RecordedMessage;
using Strings = std::vector<std::string>;

namespace {

// Each test gets its own engine and a small tree: a root carrying the relay, two direct children
// and a grandchild under the first. Recorders sit on the three descendants but not on the root, so
// the log shows only what the relay passes on. The fixture tests mostly send messages to the root,
// step the behaviours by hand, then read the log, the relay's public fields or the removal flags.
// The facing rule is a free function, so its table runs outside the fixture on an engine of its
// own.
class SkillRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Clear();
        mpEngine = std::make_unique<HeroEngine>(QUORVANE_SOURCE_DIR);
        mpRoot = &Make("Relay", 0.0f, 1.0f);
        mpRelay = dynamic_cast<SkillRelay*>(
            QuorvaneTest::HeroLevelDetail::AttachBehaviour(mpEngine->Engine(), *mpRoot, "SkillRelay"));
        // First is made before Second, the sequence in which the order test expects each message
        // to arrive.
        mpFirst = &Recorded(Make("First", 10.0f, 2.0f, mpRoot));
        mpSecond = &Recorded(Make("Second", 20.0f, 3.0f, mpRoot));
        mpGrandchild = &Recorded(Make("Grandchild", 30.0f, 1.0f, mpFirst));
    }
    GameObject& Make(const char* name, float x, float scaleX, GameObject* parent = nullptr) {
        return QuorvaneTest::HeroLevelDetail::MakeObject(mpEngine->Scenes().GetCurrentScene(), name, x, 0.0f, 0.0f,
                                                         scaleX, 1.0f, parent);
    }
    GameObject& Recorded(GameObject& object) { return QuorvaneTest::HeroLevelDetail::AddRecorder(mpEngine->Engine(), object); }
    // The arguments travel with their deduced types, which decide whether the relay accepts them:
    // false goes as a bool, 1 as an int.
    template <typename... Args>
    void Send(const char* name, Args... args) {
        mpEngine->Behaviours().SendMessage(mpRoot, name, args...);
    }
    void Update(float dt) { mpEngine->Behaviours().Update(dt); }
    // Removal is first only a flag; the object stays in the scene until PostUpdate, so the pointer
    // can still be read here.
    bool RootMarked() const { return (mpRoot->GetFlags() & eObjFlag_Remove) != 0; }

    std::unique_ptr<HeroEngine> mpEngine;
    GameObject* mpRoot = nullptr;
    SkillRelay* mpRelay = nullptr;
    GameObject* mpFirst = nullptr;
    GameObject* mpSecond = nullptr;
    GameObject* mpGrandchild = nullptr;
};

} // namespace

TEST_F(SkillRelayTest, MessagesReachTheDirectChildrenOnlyInChildOrder) {
    ASSERT_NE(mpRelay, nullptr);
    Send("SetKnockDirection", Math::Vector2(0.25f, -0.5f));
    Send("SetFacing", false);
    Send("StartSkill");
    // The entries alternate between the children, so each message must reach both before the next
    // is sent. "b 0" is a bool false, and empty text means no arguments.
    const std::vector<RecordedMessage> expected = {
        {"First", "SetKnockDirection", "v2 (0.25, -0.5)"}, {"Second", "SetKnockDirection", "v2 (0.25, -0.5)"},
        {"First", "SetFacing", "b 0"},                     {"Second", "SetFacing", "b 0"},
        {"First", "StartSkill", ""},                       {"Second", "StartSkill", ""}};
    EXPECT_EQ(MessageLog::Entries(), expected);
    EXPECT_EQ(MessageLog::Count("Grandchild", "StartSkill"), 0u);
}

// The names are right but the types are not: a Vector4 for a Vector2, an int for a bool, a float
// where nothing is expected. No conversion is made.
TEST_F(SkillRelayTest, OtherTuplesAreNotForwarded) {
    Send("SetKnockDirection", Math::Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    Send("SetFacing", 1);
    Send("StartSkill", 1.0f);
    EXPECT_TRUE(MessageLog::Entries().empty());
    EXPECT_FALSE(mpRelay->mbStarted);
}

TEST_F(SkillRelayTest, CountdownRemovesThePrefabOnTheFirstUpdateBelowZero) {
    mpRelay->mfLifespan = 0.5f;
    // Init copies the lifespan into the countdown, so the lifespan has to be set first.
    mpRelay->Init();
    // If this update counted, the two after the start would end at -0.25. Steps of 0.25 from 0.5
    // are exact in binary, so the countdown lands on 0 itself.
    Update(0.25f);
    EXPECT_FALSE(mpRelay->mbStarted); // nothing counts before the start
    Send("StartSkill");
    Update(0.25f);
    Update(0.25f);
    EXPECT_FLOAT_EQ(mpRelay->mfCountdown, 0.0f);
    EXPECT_FALSE(RootMarked()); // exactly 0 stays
    // A second start is forwarded but does not restart the countdown.
    Send("StartSkill");
    EXPECT_EQ(MessageLog::Count("First", "StartSkill"), 2u);
    EXPECT_FLOAT_EQ(mpRelay->mfCountdown, 0.0f);
    Update(0.01f);
    EXPECT_TRUE(RootMarked());
    // Unlike the messages, the removal mark goes all the way down to the grandchild.
    EXPECT_TRUE(mpFirst->GetFlags() & eObjFlag_Remove);
    EXPECT_TRUE(mpGrandchild->GetFlags() & eObjFlag_Remove);
    // The marked objects leave the scene here, so the checks below search by name instead of using
    // the fixture's pointers.
    mpEngine->Engine().PostUpdate();
    EXPECT_EQ(mpEngine->Scenes().FindGameObject(OString("Relay")), nullptr);
    EXPECT_EQ(mpEngine->Scenes().FindGameObject(OString("Grandchild")), nullptr);
}

// The start is refused for such a lifespan, so mbStarted stays false and the second pass can reuse
// the same relay.
TEST_F(SkillRelayTest, ALifespanOfZeroOrLessNeverRemoves) {
    for (const float lifespan : {0.0f, -1.0f}) {
        mpRelay->mfLifespan = lifespan;
        mpRelay->Init();
        Send("StartSkill");
        EXPECT_FALSE(mpRelay->mbStarted);
        for (int i = 0; i < 10; ++i) Update(1.0f);
        EXPECT_FALSE(RootMarked());
    }
}

TEST_F(SkillRelayTest, AwakeAndInitOverwriteTheStoredCountdown) {
    mpRelay->mfLifespan = 2.0f;
    mpRelay->mfCountdown = 99.0f;
    mpRelay->Awake();
    EXPECT_FLOAT_EQ(mpRelay->mfCountdown, 2.0f);
    // Awake has already left 2 here; without a wrong value put back, the check after Init would
    // pass even if Init did nothing.
    mpRelay->mfCountdown = 99.0f;
    mpRelay->Init();
    EXPECT_FLOAT_EQ(mpRelay->mfCountdown, 2.0f);
}

TEST_F(SkillRelayTest, TheRelayTurnsBeforeItsChildrenSoAPositiveChildAlreadyFacesRight) {
    Send("SetFacing", false);
    EXPECT_FLOAT_EQ(mpRoot->GetTransform().GetScale()[0], -1.0f);
    // The child's world X is now negative: its own rule leaves it.
    MirrorScaleToFacing(mpFirst, false);
    // The root's -1 makes the child's world X -1 * 2 = -2, already left, so its local 2 stays. Had
    // the child turned first, its -2 under the root's -1 would give +2 and face right again.
    EXPECT_FLOAT_EQ(mpFirst->GetTransform().GetScale()[0], 2.0f);
    EXPECT_LT(mpFirst->GetTransform().GetGlobalScale()[0], 0.0f);
}

TEST(MirrorScaleToFacing, Cases) {
    HeroEngine engine(QUORVANE_SOURCE_DIR);
    Scene& scene = engine.Scenes().GetCurrentScene();
    struct Case {
        float mfParentX;  // 0: no parent
        float mfLocalX;
        bool mbFacingRight;
        float mfExpectedX;
    };
    // The sign of the world X decides whether to flip, and the negated world X becomes the local
    // scale. With parent 2 and local 1.5 the world X is 3, so facing left stores -3, not -1.5.
    const Case cases[] = {
        {0.0f, 1.0f, false, -1.0f},  // left of a positive scale flips
        {0.0f, -1.0f, false, -1.0f}, // already left: unchanged
        {0.0f, -1.0f, true, 1.0f},   // right restores
        {0.0f, 1.0f, true, 1.0f},
        {0.0f, 0.0f, false, 0.0f},   // zero never flips
        {0.0f, 0.0f, true, 0.0f},
        {2.0f, 1.5f, false, -3.0f},  // a scaled parent: the world value is stored
        {-2.0f, 1.5f, false, 1.5f},  // already left in the world
        {-2.0f, 1.5f, true, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mfParentX << " " << c.mfLocalX << " " << c.mbFacingRight);
        GameObject* parent = nullptr;
        if (c.mfParentX != 0.0f) {
            parent = scene.CreateGameObject(GUIDGenerator::GetUniqueID());
            parent->GetTransform().SetScale(c.mfParentX, 1.0f, 1.0f);
        }
        GameObject& object = *scene.CreateGameObject(GUIDGenerator::GetUniqueID());
        if (parent) object.GetTransform().SetParent(&parent->GetTransform());
        // Set after parenting, so the local scale is the table's value whatever SetParent does to
        // it. The fourth component is 0 to show below that a flip keeps it.
        object.GetTransform().SetScale(Math::Vector4(c.mfLocalX, 1.0f, 1.0f, 0.0f));
        MirrorScaleToFacing(&object, c.mbFacingRight);
        const Math::Vector4 s = object.GetTransform().GetScale();
        EXPECT_FLOAT_EQ(s[0], c.mfExpectedX);
        EXPECT_FLOAT_EQ(s[1], 1.0f);
        EXPECT_FLOAT_EQ(s[3], 0.0f);
    }
    // A second "facing left" leaves the value; null does nothing.
    GameObject& twice = *scene.CreateGameObject(GUIDGenerator::GetUniqueID());
    MirrorScaleToFacing(&twice, false);
    // A function that negated on every call would bring the scale back to 1 here.
    MirrorScaleToFacing(&twice, false);
    EXPECT_FLOAT_EQ(twice.GetTransform().GetScale()[0], -1.0f);
    MirrorScaleToFacing(nullptr, true);
}
