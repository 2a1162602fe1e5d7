// The introduction through the engine loop (frames of 1/64 s): holding "Jump" (the
// space bar) fills the skip ring and shows the hint, releasing drains the hold and
// fades the hint; a completed hold, or the video's end, leads to the closing
// transition, the tutorial's spawn in the save sheet and "Tutorial.qscene".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/interface/IntroductionScene.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "platform/PlatformVirtualKey.h"
#include "game/support/GameTestWorld.h"
#include "game/support/RendererOverrides.h"
#include "support/TestVideo.h"

using Quorvane::GameObject;
using Quorvane::IntroductionScene;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;

namespace {

constexpr float kFrame = GameTestWorld::kFrameSeconds;

class IntroductionSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"Tutorial.qscene"});
        GameObject& hint = mWorld.MakeObject("HoldSkip");
        mpHint = &mWorld.AttachSprite(hint, 1.0f);
        GameObject& ring = mWorld.MakeObject("HoldSkipRing");
        mpRing = &mWorld.AttachSprite(ring, 1.0f);
        mpController = &mWorld.MakeObject("IntroController");
        mpVideo = &mWorld.Attach<Quorvane::VideoRenderer>(*mpController);
        mpOverlay = &mWorld.AttachSprite(*mpController, 1.0f);
        mpIntro = &mWorld.AttachBehaviour<IntroductionScene>(*mpController);
    }
    bool Requested() { return mWorld.RequestedScene() == "Tutorial.qscene"; }
    float Ratio() const { return OverrideFloat(*mpRing, "fRatio"); }

    GameTestWorld mWorld;
    SpriteRenderer* mpHint = nullptr;
    SpriteRenderer* mpRing = nullptr;
    SpriteRenderer* mpOverlay = nullptr;
    GameObject* mpController = nullptr;
    Quorvane::VideoRenderer* mpVideo = nullptr;
    IntroductionScene* mpIntro = nullptr;
};

} // namespace

TEST_F(IntroductionSceneTest, HoldFillsTheRingAndReleaseDrainsItAtTheSameRate) {
    mpIntro->mfSkipFade = 2.0f;
    mWorld.StartScene();
    EXPECT_FLOAT_EQ(mpOverlay->GetTint()[3], 0.0f);
    mWorld.PressKey(Quorvane::eVirtualKey_Space);
    // "Jump" counts as held from the second frame it is down. Held for 37 counted
    // frames, then released for longer than that.
    struct Row {
        int frame;
        bool press;
        float held;       // seconds of hold expected after the frame
        float sinceHeld;  // seconds since the button was last held
    };
    const Row rows[] = {
        {2, true, 1 * kFrame, 0.0f},        {17, true, 16 * kFrame, 0.0f},
        {38, true, 37 * kFrame, 0.0f},      {39, false, 36 * kFrame, 1 * kFrame},
        {70, false, 5 * kFrame, 32 * kFrame}, {75, false, 0.0f, 37 * kFrame},
        {90, false, 0.0f, 52 * kFrame},     {140, false, 0.0f, 2.0f},
    };
    for (const Row& row : rows) {
        if (!row.press) mWorld.ReleaseKey(Quorvane::eVirtualKey_Space);
        mWorld.Frame(row.frame - mWorld.FrameCount());
        EXPECT_NEAR(mpIntro->mfSkipHeld, row.held, 1e-5f) << row.frame;
        EXPECT_NEAR(Ratio(), 1.0f - row.held, 1e-5f) << row.frame;
        // The hint fades over mfSkipThresh (1 s) and stays hidden once faded.
        EXPECT_NEAR(mpHint->GetTint()[3], std::max(0.0f, 1.0f - row.sinceHeld), 1e-5f) << row.frame;
    }
    // Holding again shows the hint at once.
    mWorld.PressKey(Quorvane::eVirtualKey_Space);
    mWorld.Frame(2);
    EXPECT_FLOAT_EQ(mpHint->GetTint()[3], 1.0f);
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageWaiting);
    EXPECT_FALSE(Requested());
}

TEST_F(IntroductionSceneTest, CompletedHoldTurnsTheRingGreenAndLoadsTheTutorialAfterTheTransition) {
    mWorld.StartScene();
    mWorld.PressKey(Quorvane::eVirtualKey_Space);
    mWorld.Frame(64);
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageWaiting);
    mWorld.Frame(); // 1 s held: 64 frames counted from the second
    EXPECT_FLOAT_EQ(Ratio(), 0.0f);
    EXPECT_FLOAT_EQ(mpIntro->mfStartDelay, 0.0f);
    // The skip clears the start delay, so the skipped stage runs in the same frame:
    // the ring turns green, alpha kept, and the closing begins.
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageClosing);
    EXPECT_EQ(mpRing->GetTint(), Math::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
    // Holding on changes nothing any more.
    mWorld.Frame(64); // mfFrameDuration: the counter reaches exactly 1 s
    EXPECT_FLOAT_EQ(Ratio(), 0.0f);
    EXPECT_FLOAT_EQ(mpOverlay->GetTint()[3], 0.0f);
    mWorld.Frame(); // t = 1/64 of a 0.5 s transition
    EXPECT_FLOAT_EQ(mpOverlay->GetTint()[3], 1.0f - 2.0f * kFrame);
    EXPECT_FLOAT_EQ(mpRing->GetTint()[3], 1.0f - 2.0f * kFrame);
    mWorld.Frame(); // the ring and hint lose the whole quotient again
    EXPECT_FLOAT_EQ(mpOverlay->GetTint()[3], 1.0f - 4.0f * kFrame);
    EXPECT_FLOAT_EQ(mpRing->GetTint()[3], 1.0f - 6.0f * kFrame);
    EXPECT_FALSE(mWorld.AppDataHas("SpawnPositionX"));
    const int frames = mWorld.FramesUntil([&] { return Requested(); }, 100);
    // 0.5 s after the transition began: the first frame with t above 0.5.
    EXPECT_EQ(frames, 32 - 2 + 1);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), 2500.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), -1615.0f);
}

TEST_F(IntroductionSceneTest, VideoThatEndsByItselfLeadsToTheSameClosing) {
    QuorvaneTest::TestVideoDesc desc;
    desc.mnFrames = 6;
    const std::vector<uint8_t> bytes = QuorvaneTest::MakeTestVideo(desc);
    mWorld.WriteResource("Video/Intro.webm", std::string(bytes.begin(), bytes.end()));
    mpVideo->SetVideoName(OString("Intro.webm"));
    mpVideo->PlayOnStart(true);
    mpVideo->SetLoop(false);
    mWorld.StartScene();
    ASSERT_EQ(mpVideo->GetState(), Quorvane::VideoRenderer::eState_Playing);
    const int done = mWorld.FramesUntil([&] { return mpVideo->IsDone(); }, 200);
    ASSERT_GT(done, 0);
    // The stage logic waits for mfStartDelay (1 s) before it looks at the video.
    mWorld.Frame(std::max(0, 65 - mWorld.FrameCount()));
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageClosing);
    const int start = mWorld.FrameCount();
    const int frames = mWorld.FramesUntil([&] { return Requested(); }, 400);
    // mfFrameDuration 1 s, then the first frame past the 0.5 s transition.
    EXPECT_EQ(frames, 64 + 33) << start;
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), 2500.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), -1615.0f);
}

TEST_F(IntroductionSceneTest, WithoutAVideoOrAHoldTheSceneWaits) {
    mWorld.StartScene();
    mWorld.Frame(400);
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageWaiting);
    EXPECT_FALSE(Requested());
}

TEST_F(IntroductionSceneTest, ZeroDurationsFinishAtOnceWithoutNaN) {
    mpIntro->mfSkipThresh = 0.0f;
    mpIntro->mfTransitionSpeed = 0.0f;
    mpIntro->mfFrameDuration = 0.0f;
    mWorld.StartScene();
    mWorld.Frame(); // a threshold of 0: the skip is complete
    EXPECT_EQ(mpIntro->mnStage, IntroductionScene::kStageClosing);
    EXPECT_FLOAT_EQ(Ratio(), 0.0f);
    EXPECT_FALSE(std::isnan(mpHint->GetTint()[3]));
    // No hold time to wait and no transition time: the tutorial is asked for in
    // the first frame of the closing (the scene then changes, so nothing is left to
    // read back).
    EXPECT_FALSE(Requested());
    mWorld.Frame();
    EXPECT_TRUE(Requested());
}
