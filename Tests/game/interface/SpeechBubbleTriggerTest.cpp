// Speech bubbles through the engine loop: hidden from the scene start, faded in with
// their content over mfDuration seconds once the hero walks into the trigger, then
// shown for good; other objects do not trigger them, and a duration of 0 or less
// shows them at once.
#include <gtest/gtest.h>

#include "game/interface/SpeechBubbleTrigger.h"
#include "graphics/SpriteRenderer.h"
#include "game/support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::SpeechBubbleTrigger;
using QuorvaneTest::GameTestWorld;

namespace {

class SpeechBubbleTriggerTest : public ::testing::Test {
protected:
    SpeechBubbleTrigger& Build(float duration, bool withChild = true) {
        GameObject& bubble = mWorld.MakeObject("Bubble");
        bubble.GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(bubble, true);
        mpBubble = &mWorld.AttachSprite(bubble);
        if (withChild) mpContent = &mWorld.AttachSprite(mWorld.MakeObject("Content", &bubble));
        SpeechBubbleTrigger& trigger = mWorld.AttachBehaviour<SpeechBubbleTrigger>(bubble);
        trigger.mfDuration = duration;
        mpHero = &mWorld.MakeHero(1000.0f, 0.0f);
        mWorld.StartScene();
        return trigger;
    }
    // Walks the object in; gives the frames until the trigger has taken it.
    int WalkIn(GameObject& object, const SpeechBubbleTrigger& trigger) {
        GameTestWorld::Place(object, 0.0f, 0.0f);
        return mWorld.FramesUntil([&] { return trigger.mbTriggered; }, 5);
    }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    Quorvane::SpriteRenderer* mpBubble = nullptr;
    Quorvane::SpriteRenderer* mpContent = nullptr;
};

} // namespace

TEST_F(SpeechBubbleTriggerTest, FadesInWithItsContentOverTheDurationAfterTheHeroEnters) {
    SpeechBubbleTrigger& trigger = Build(2.0f);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 0.0f);
    EXPECT_FLOAT_EQ(mpContent->GetTint()[3], 0.0f);
    mWorld.Frame(10);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 0.0f);
    ASSERT_GT(WalkIn(*mpHero, trigger), 0);
    // The entry frame already ran one step of the fade.
    const float fStart = mpBubble->GetTint()[3];
    EXPECT_FLOAT_EQ(fStart, GameTestWorld::kFrameSeconds / 2.0f);
    mWorld.Frame(63);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 0.5f);
    EXPECT_FLOAT_EQ(mpContent->GetTint()[3], 0.5f);
    mWorld.Frame(64);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 1.0f);
    // Leaving and coming back changes nothing.
    GameTestWorld::Place(*mpHero, 1000.0f, 0.0f);
    mWorld.Frame(5);
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(5);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 1.0f);
    EXPECT_FLOAT_EQ(trigger.mfAccDt, 2.0f);
}

TEST_F(SpeechBubbleTriggerTest, OtherObjectsDoNotTriggerIt) {
    SpeechBubbleTrigger& trigger = Build(1.0f);
    GameObject& goblin = mWorld.MakeObject("Goblin", nullptr, 1000.0f, 0.0f);
    goblin.AddTag("Player");
    goblin.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
    mWorld.AttachBox(goblin, false);
    EXPECT_EQ(WalkIn(goblin, trigger), -1);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 0.0f);
}

TEST_F(SpeechBubbleTriggerTest, WithoutChildrenOnlyItsOwnSpriteFades) {
    SpeechBubbleTrigger& trigger = Build(0.5f, false);
    EXPECT_EQ(trigger.mpChild, nullptr);
    ASSERT_GT(WalkIn(*mpHero, trigger), 0);
    mWorld.Frame(40);
    EXPECT_GE(mpBubble->GetTint()[3], 1.0f);
}

class SpeechBubbleNoDurationTest : public SpeechBubbleTriggerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpeechBubbleNoDurationTest, ShowsAtOnceOnEntry) {
    SpeechBubbleTrigger& trigger = Build(GetParam());
    ASSERT_GT(WalkIn(*mpHero, trigger), 0);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 1.0f);
    EXPECT_FLOAT_EQ(mpContent->GetTint()[3], 1.0f);
    mWorld.Frame(10);
    EXPECT_FLOAT_EQ(mpBubble->GetTint()[3], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(SpeechBubbleTrigger, SpeechBubbleNoDurationTest, ::testing::Values(0.0f, -1.0f));
