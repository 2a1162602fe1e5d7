// The glove: "UpdateGauntlet" puts it on the facing side of its parent, mirrored,
// whatever placement it had; other tuples leave it where it is.
#include <gtest/gtest.h>

#include <memory>

#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector4.h"
#include "game/GameStartup.h"
#include "game/player/GauntletFollow.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "support/ObjectsEngine.h"
#include "support/TempDir.h"

using namespace Quorvane;

namespace {

// Checks a GauntletFollow glove parented to a hero, in a real engine started on a temporary
// directory. SetUp builds the pair and attaches the behaviour; the tests then move the glove, send
// it "UpdateGauntlet" and read its transform back. Positions are local to the hero, so the hero's
// own position and scale decide where the glove ends up in the world.
class GauntletFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<QuorvaneTest::ObjectsEngine>(mDir.Path().string(), (mDir.Path() / "User").string(),
            Quorvane::GetGameStartup());
        Scene& scene = mpEngine->Scenes().GetCurrentScene();
        mpHero = scene.CreateGameObject(100);
        mpHero->GetTransform().SetPosition(200.0f, 50.0f, 0.0f);
        // The uneven scale makes local and world offsets differ: 0.93 along local x becomes 93 in
        // the world.
        mpHero->GetTransform().SetScale(100.0f, 200.0f, 1.0f);
        mpGlove = scene.CreateGameObject(101);
        mpGlove->GetTransform().SetParent(&mpHero->GetTransform());
        Behaviour* glove = Behaviours().RequestBehaviour(mpGlove->GetID(), "GauntletFollow");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the behaviour.
        ASSERT_NE(glove, nullptr);
        mpGlove->AddComponent(glove, BehaviourTag{});
    }
    void TearDown() override { mpEngine.reset(); }
    BehaviourSystem& Behaviours() { return *mpEngine->Engine().GetSystem<BehaviourSystem>(); }

    // Declared before the engine so that the directory is removed after it.
    QuorvaneTest::TempDir mDir;
    std::unique_ptr<QuorvaneTest::ObjectsEngine> mpEngine;
    GameObject* mpHero = nullptr;
    GameObject* mpGlove = nullptr;
};

} // namespace

TEST_F(GauntletFollowTest, EachFacingGivesItsOwnLocalPlacement) {
    struct Case {
        bool mbFacingRight;
        Math::Vector4 mPosition;
        Math::Vector4 mScale;
    };
    // Facing left negates x in both position and scale, which mirrors the glove. The repeated
    // right-facing row would fail if the message flipped the current side instead of setting it
    // from its argument.
    const Case cases[] = {
        {true, {0.93f, 0.0f, 7.0f, 1.0f}, {0.46f, 1.95f, 1.0f, 0.0f}},
        {true, {0.93f, 0.0f, 7.0f, 1.0f}, {0.46f, 1.95f, 1.0f, 0.0f}}, // no toggling
        {false, {-0.93f, 0.0f, 7.0f, 1.0f}, {-0.46f, 1.95f, 1.0f, 0.0f}},
        {true, {0.93f, 0.0f, 7.0f, 1.0f}, {0.46f, 1.95f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Whatever other code did to the glove is overwritten.
        mpGlove->GetTransform().SetPosition(3.0f, 4.0f, 5.0f);
        mpGlove->GetTransform().SetScale(9.0f, 9.0f, 9.0f);
        Behaviours().SendMessage(mpGlove, "UpdateGauntlet", c.mbFacingRight);
        EXPECT_EQ(mpGlove->GetTransform().GetPosition(), c.mPosition) << c.mbFacingRight;
        EXPECT_EQ(mpGlove->GetTransform().GetScale(), c.mScale) << c.mbFacingRight;
    }
    // Relative to the hero: beside it, at its height.
    const Math::Vector4 world = mpGlove->GetTransform().GetGlobalPosition();
    // The last row faces right, so x is 200 + 0.93 * 100 = 293, while a local y of 0 keeps the
    // hero's 50.
    EXPECT_FLOAT_EQ(world[0], 200.0f + 93.0f);
    EXPECT_FLOAT_EQ(world[1], 50.0f);
}

TEST_F(GauntletFollowTest, OtherTuplesLeaveTheGloveWhereItIs) {
    // A placement that matches neither facing, so an accepted message would show as a move.
    mpGlove->GetTransform().SetPosition(3.0f, 4.0f, 5.0f);
    // The int 1 is not taken as true, and the empty call below has no facing at all; the handler
    // acts on a single bool only.
    Behaviours().SendMessage(mpGlove, "UpdateGauntlet", 1);
    Behaviours().SendMessage(mpGlove, "UpdateGauntlet");
    EXPECT_EQ(mpGlove->GetTransform().GetPosition(), Math::Vector4(3.0f, 4.0f, 5.0f, 1.0f));
}
