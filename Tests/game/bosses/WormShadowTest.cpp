// The worm's shadow through the engine loop: "Move" places it, turns it the way it
// travels, slides it in fixed steps and restarts both parts' animations; a second
// move restarts at once; a duration of 0 or less ends at the target in one step.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Vector2.h"
#include "game/bosses/WormShadow.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "game/support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using Quorvane::WormShadow;
using Math::Vector2;
using QuorvaneTest::GameTestWorld;

namespace {

class WormShadowTest : public ::testing::Test {
protected:
    void Build(bool withFront) {
        mpShadow = &mWorld.MakeObject("WormShadow", nullptr, 0.0f, 0.0f);
        mpShadow->GetTransform().SetScale(10.0f, 10.0f, 1.0f);
        mpLogic = &mWorld.AttachBehaviour<WormShadow>(*mpShadow);
        GameObject& back = mWorld.MakeObject("WormShadowB", mpShadow);
        mpBack = &mWorld.AttachSprite(back);
        if (withFront) {
            GameObject& front = mWorld.MakeObject("WormShadowF", mpShadow);
            mpFront = &mWorld.AttachSprite(front);
        }
        mWorld.StartScene();
        mWorld.Frame();
    }
    float X() const { return mpShadow->GetTransform().GetGlobalPosition()[0]; }
    float Y() const { return mpShadow->GetTransform().GetGlobalPosition()[1]; }
    float ScaleX() const { return mpShadow->GetTransform().GetGlobalScale()[0]; }
    void Move(Vector2 from, Vector2 to, float duration) {
        mWorld.Behaviours().SendMessage(mpShadow, "Move", from, to, duration);
    }

    GameTestWorld mWorld;
    GameObject* mpShadow = nullptr;
    WormShadow* mpLogic = nullptr;
    SpriteRenderer* mpBack = nullptr;
    SpriteRenderer* mpFront = nullptr;
};

} // namespace

TEST_F(WormShadowTest, SlidesFacingItsWayAndEndsAtTheTarget) {
    Build(true);
    Move(Vector2(100.0f, 50.0f), Vector2(-100.0f, 50.0f), 1.0f);
    EXPECT_EQ(X(), 100.0f);
    EXPECT_LT(ScaleX(), 0.0f);
    EXPECT_TRUE(mpLogic->IsMoving());
    EXPECT_FLOAT_EQ(mpBack->GetSpeed(), WormShadow::kSecondsPerFrame);
    EXPECT_FLOAT_EQ(mpFront->GetSpeed(), WormShadow::kSecondsPerFrame);
    const int frames = mWorld.FramesUntil([&] { return !mpLogic->IsMoving(); }, 200);
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 70);
    // The last step may pass the end by at most one step (4 units at 20 ms).
    EXPECT_NEAR(X(), -100.0f, 4.01f);
    EXPECT_EQ(Y(), 50.0f);

    // Back the other way: the scale turns again; a new move restarts at once.
    Move(Vector2(-100.0f, 0.0f), Vector2(100.0f, 0.0f), 1.0f);
    EXPECT_GT(ScaleX(), 0.0f);
    mWorld.Frame(20);
    Move(Vector2(0.0f, 0.0f), Vector2(0.0f, 200.0f), 1.0f);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_GT(ScaleX(), 0.0f);  // no horizontal travel: unchanged
}

TEST_F(WormShadowTest, ZeroOrNegativeDurationEndsAtTheTargetInOneStep) {
    Build(true);
    for (float duration : {0.0f, -1.0f}) {
        Move(Vector2(0.0f, 0.0f), Vector2(300.0f, 20.0f), duration);
        mWorld.FramesUntil([&] { return !mpLogic->IsMoving(); }, 3);
        EXPECT_FALSE(mpLogic->IsMoving()) << duration;
        EXPECT_EQ(X(), 300.0f) << duration;
        EXPECT_EQ(Y(), 20.0f) << duration;
        EXPECT_TRUE(std::isfinite(X()));
    }
}

TEST_F(WormShadowTest, WithOnlyOnePartTheAnimationIsLeftAlone) {
    Build(false);
    mpBack->SetSpeed(0.5f);
    Move(Vector2(0.0f, 0.0f), Vector2(10.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(mpBack->GetSpeed(), 0.5f);
    EXPECT_TRUE(mpLogic->IsMoving());
}
