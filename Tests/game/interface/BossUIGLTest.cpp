// The boss bar as its renderer would upload it: with a "Health Bar" shader present,
// the overrides read back frame by frame (frames of 1/64 s) follow the easing and
// the trailing damage zone, and the colours carry the bar sprite's alpha while its
// fader fades it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/interface/BossUI.h"
#include "game/interface/Fader.h"
#include "graphics/SpriteRenderer.h"
#include "support/GLTestContext.h"
#include "game/support/GameTestWorld.h"
#include "game/support/RendererOverrides.h"
#include "game/support/StandInShader.h"

using Quorvane::BossUI;
using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::OverrideOf;

namespace {

constexpr float kFrame = GameTestWorld::kFrameSeconds;

class BossUIGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        ASSERT_TRUE(QuorvaneTest::LoadStandInShader(mWorld, "Health Bar"));
        mpBarObject = &mWorld.MakeObject("BossUI");
        GameObject& bar = mWorld.MakeObject("B_Health", mpBarObject);
        mpBar = &mWorld.AttachSprite(bar, 1.0f);
        mpFader = &mWorld.AttachBehaviour<Quorvane::Fader>(bar);
        // As the scene sets it: a forward fade clears the bar, once.
        mpFader->FadeFrom = 0.0f;
        mpFader->FadeTowards = 1.0f;
        mpFader->Bounce = false;
        mpFader->StartAwake = false;
        mpUI = &mWorld.AttachBehaviour<BossUI>(*mpBarObject);
        mWorld.StartScene();
    }
    void Send(const char* message, float value) { mWorld.Behaviours().SendMessage(mpBarObject, message, value); }

    QuorvaneTest::GLTestContext mGL;
    GameTestWorld mWorld;
    GameObject* mpBarObject = nullptr;
    SpriteRenderer* mpBar = nullptr;
    Quorvane::Fader* mpFader = nullptr;
    BossUI* mpUI = nullptr;
};

} // namespace

TEST_F(BossUIGLTest, InactiveBarIsNotDrawnUntilTheFirstHealthEasing) {
    mWorld.Frame(3);
    EXPECT_FALSE(OverrideOf<float>(*mpBar, "fHealth").has_value());
    Send("BossGoToHealthPercentage", 0.75f);
    const int base = mWorld.FrameCount();
    struct Row {
        int frame;
        float health, zone;
    } const rows[] = {{1, 0.75f, 1.0f - kFrame}, {2, 0.75f, 1.0f - 2 * kFrame}, {15, 0.75f, 1.0f - 15 * kFrame},
                      {16, 0.75f, 0.75f}, {30, 0.75f, 0.75f}};
    for (const Row& row : rows) {
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        EXPECT_NEAR(OverrideFloat(*mpBar, "fHealth"), row.health, 1e-5f) << row.frame;
        EXPECT_NEAR(OverrideFloat(*mpBar, "fRedZone"), row.zone, 1e-5f) << row.frame;
    }
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpBar, "vColor"), Math::Vector4(1.0f, 0.1333f, 0.05f, 1.0f));
    EXPECT_EQ(*OverrideOf<Math::Vector4>(*mpBar, "vDmgCol"), Math::Vector4(1.0f, 0.66f, 0.0f, 1.0f));
    // A set value above 1 clamps to a full bar and stops the easing.
    Send("BossSetHealthPercentage", 1.5f);
    mWorld.Frame();
    EXPECT_FLOAT_EQ(OverrideFloat(*mpBar, "fHealth"), 1.1f);
    EXPECT_FLOAT_EQ(mpUI->mfTargetHealth, -1.0f);
}

TEST_F(BossUIGLTest, ColoursCarryTheSpritesAlphaWhileTheBarFadesOut) {
    Send("BossGoToHealthPercentage", 0.5f);
    mWorld.Frame();
    mWorld.Behaviours().SendMessage(mpBarObject, "FadeHealth", false);
    // Alpha from 1 down to 0 over 0.5 s (32 frames); the bar draws with the alpha its
    // sprite has when the bar's turn in the frame comes, before or after the fader's.
    for (int n = 1; n <= 40; ++n) {
        const float before = mpBar->GetTint()[3];
        mWorld.Frame();
        const float after = mpBar->GetTint()[3];
        for (const char* colour : {"vColor", "vDmgCol"}) {
            const float w = OverrideOf<Math::Vector4>(*mpBar, colour)->w;
            EXPECT_TRUE(w == before || w == after) << n << " " << colour << " " << w;
        }
        EXPECT_NEAR(after, std::max(0.0f, 1.0f - n / 32.0f), 1e-5f) << n;
    }
    EXPECT_FLOAT_EQ(OverrideOf<Math::Vector4>(*mpBar, "vColor")->w, 0.0f);
    EXPECT_TRUE(mpUI->mbActive);
}
