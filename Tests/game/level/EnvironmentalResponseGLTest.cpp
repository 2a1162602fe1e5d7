// The swaying scenery through the engine loop, in both modes and both directions.
// The shear shader is a real (empty) pipeline, which needs a GL context: the hidden
// window's, made before the test world installs the fake platform. Nothing is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/OString.h"
#include "game/level/EnvironmentalResponse.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "runtime/EngineCore.h"
#include "support/GLTestContext.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::EnvironmentalResponse;
using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;

namespace {

constexpr float kDt = GameTestWorld::kFrameSeconds;

class EnvironmentalResponseGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mGL.IsReady()) GTEST_SKIP() << mGL.GetProblem();
        mpWorld = std::make_unique<GameTestWorld>();
        mpScene = std::make_unique<QuorvaneTest::PropsScene>(*mpWorld);
    }
    void TearDown() override {
        mpScene.reset();
        mpWorld.reset();
    }
    Quorvane::Shader* AddShearShader() {
        auto* shaders = mpWorld->Engine().GetSubSystem<Quorvane::ShaderSystem>();
        return shaders->GetShaders().Emplace(OString(EnvironmentalResponse::kShaderName), false);
    }
    EnvironmentalResponse& MakeBush(bool ambient, bool direction) {
        mpBush = &mpWorld->MakeObject("Bush");
        mpBush->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mpSprite = &mpWorld->AttachSprite(*mpBush);
        mpWorld->AttachBox(*mpBush, true);
        EnvironmentalResponse& sway = mpWorld->AttachBehaviour<EnvironmentalResponse>(*mpBush);
        sway.AmbienceSmall = ambient;
        sway.Direction = direction;
        sway.AmbienceIntensity = 3.0f;
        sway.AmbienceDuration = 0.25f;
        sway.AmbienceFreq = 2.0f;
        sway.ForegroundIntensity = 5.0f;
        sway.ForegroundDuration = 0.5f;
        sway.ForegroundFreq = 4.0f;
        return sway;
    }
    GameObject& MakeWalker(const char* tag) {
        GameObject& walker = mpWorld->MakeObject("Walker", nullptr, 3000.0f, 0.0f);
        walker.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        if (tag) walker.AddTag(tag);
        mpWorld->AttachBox(walker, false);
        return walker;
    }
    void Move(GameObject& object, float x) {
        GameTestWorld::Place(object, x, 0.0f);
        mpWorld->Frame(2);
    }

    QuorvaneTest::GLTestContext mGL{16, 16};
    std::unique_ptr<GameTestWorld> mpWorld;
    std::unique_ptr<QuorvaneTest::PropsScene> mpScene;
    GameObject* mpBush = nullptr;
    SpriteRenderer* mpSprite = nullptr;
};

} // namespace

TEST_F(EnvironmentalResponseGL, AmbientSwayHoldsItsIntensityInBothDirections) {
    Quorvane::Shader* shear = AddShearShader();
    for (bool direction : {true, false}) {
        EnvironmentalResponse& sway = MakeBush(true, direction);
        mpWorld->StartScene();
        EXPECT_FALSE(sway.ForegroundReactions);
        for (int frame = 1; frame <= 40; ++frame) {
            mpWorld->Frame();
            ASSERT_EQ(mpSprite->GetShader(), shear);
            EXPECT_EQ(OverrideFloat(*mpSprite, "Intensity"), 3.0f) << frame;
        }
        // 40 frames: the clock at 0.625 s, "Time" twice that, backwards unless Direction.
        EXPECT_NEAR(OverrideFloat(*mpSprite, "Time"), (direction ? 1.0f : -1.0f) * 2.0f * 40 * kDt, 1e-5f);
        mpBush->Destroy();
        mpWorld->Frame();
    }
}

TEST_F(EnvironmentalResponseGL, CharactersPassingStartAFadingSwayAndOthersDoNot) {
    AddShearShader();
    EnvironmentalResponse& sway = MakeBush(false, false);
    GameObject& stranger = MakeWalker(nullptr);
    GameObject& hero = *mpScene->mpHero;
    mpWorld->StartScene();
    EXPECT_TRUE(sway.ForegroundReactions);
    mpWorld->Frame(3);
    // Idle: the sprite keeps the shader it was given.
    EXPECT_FALSE(QuorvaneTest::HasOverride(*mpSprite, "Intensity"));

    Move(stranger, 0.0f);
    EXPECT_FALSE(sway.IsReacting());
    Move(hero, 0.0f);
    ASSERT_TRUE(sway.IsReacting());
    mpWorld->Frame(8);
    // Entered in the frame before the last two of Move: 9 frames of fading so far.
    const float intensity = OverrideFloat(*mpSprite, "Intensity");
    EXPECT_NEAR(intensity, sway.GetTimer() / 0.5f * 5.0f, 1e-5f);
    EXPECT_LT(intensity, 5.0f);
    EXPECT_LT(OverrideFloat(*mpSprite, "Time"), 0.0f);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Time"), -4.0f * sway.GetSwayClock(), 1e-5f);

    // Leaving restarts the fade at full intensity; the clock runs on.
    const float clock = sway.GetSwayClock();
    Move(hero, -3000.0f);
    EXPECT_GT(sway.GetSwayClock(), clock);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Intensity"), (0.5f - kDt) / 0.5f * 5.0f, 0.3f);
    // Then it fades out and leaves the last values as they were.
    mpWorld->Frame(40);
    EXPECT_FALSE(sway.IsReacting());
    const float last = OverrideFloat(*mpSprite, "Intensity");
    mpWorld->Frame(5);
    EXPECT_EQ(OverrideFloat(*mpSprite, "Intensity"), last);
}

TEST_F(EnvironmentalResponseGL, WithoutTheShaderNothingShowsButTheClocksRun) {
    EnvironmentalResponse& sway = MakeBush(true, true);
    mpWorld->StartScene();
    mpWorld->Frame(10);
    EXPECT_FALSE(QuorvaneTest::HasOverride(*mpSprite, "Intensity"));
    EXPECT_NEAR(sway.GetSwayClock(), 10 * kDt, 1e-6f);
    EXPECT_EQ(sway.GetIntensity(), 3.0f);
}
