// The ending through the engine loop (frames of 1/64 s): the music starts at once
// and changes at 14.5 s whatever the stage; once the video has ended the five
// timed stages run (the background fading in in the third, the three lines typed
// out in the fourth) and the main menu is asked for in the frame after the fifth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/EndingMessage.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "game/support/GameTestWorld.h"
#include "support/TestVideo.h"
#include "support/WavFile.h"

using Quorvane::EndingMessage;
using Quorvane::GameObject;
using QuorvaneTest::GameTestWorld;

namespace {

constexpr float kFrame = GameTestWorld::kFrameSeconds;
const std::string kLines[] = {"You have reached the end of the demo.", "Thank you for playing!",
                              "We hoped you enjoyed it!"};

class EndingMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"MainMenuFinal.qscene"});
        const std::string wav = QuorvaneTest::WavFile::Constant16(48000, 1, 64, 1000);
        mWorld.WriteResource("Audio/tutorialMusic.wav", wav);
        mWorld.WriteResource("Audio/town_bgm.wav", wav);
        mpBackground = &mWorld.AttachSprite(mWorld.MakeObject("EndGameBGImage"), 0.0f);
        for (const char* name : {"EndGameText", "EndGameText2", "EndGameText3"})
            maTexts.push_back(&mWorld.AttachText(mWorld.MakeObject(name)));
        mpController = &mWorld.MakeObject("Ending");
        mpMusic = &mWorld.Attach<Quorvane::AudioSource>(*mpController);
        mpMusic->SetPlayOnStart(false);
        mpEnding = &mWorld.AttachBehaviour<EndingMessage>(*mpController);
    }
    // A short video that ends by itself, or none.
    void Start(bool withVideo) {
        if (withVideo) {
            QuorvaneTest::TestVideoDesc desc;
            desc.mnFrames = 3;
            const std::vector<uint8_t> bytes = QuorvaneTest::MakeTestVideo(desc);
            mWorld.WriteResource("Video/End.webm", std::string(bytes.begin(), bytes.end()));
            mpVideo = &mWorld.Attach<Quorvane::VideoRenderer>(*mpController);
            mpVideo->SetVideoName(OString("End.webm"));
            mpVideo->SetLoop(false);
            mpVideo->PlayOnStart(true);
        }
        mWorld.StartScene();
    }
    // Runs until the sequence starts (the frame of the video's end, which is also
    // the first frame of stage 1); gives the frame count then.
    int RunToStageOne() {
        EXPECT_GT(mWorld.FramesUntil([&] { return mpEnding->mbRunning; }, 200), 0);
        return mWorld.FrameCount();
    }
    std::string Text(int i) const {
        const char* text = maTexts[i]->GetText().c_str();
        return text ? text : "";
    }
    std::string Music() const { return mpMusic->GetFileName(); }

    GameTestWorld mWorld;
    Quorvane::SpriteRenderer* mpBackground = nullptr;
    std::vector<Quorvane::TextRenderer*> maTexts;
    GameObject* mpController = nullptr;
    Quorvane::AudioSource* mpMusic = nullptr;
    Quorvane::VideoRenderer* mpVideo = nullptr;
    EndingMessage* mpEnding = nullptr;
};

} // namespace

TEST_F(EndingMessageTest, StagesLastTheirDurationsAndTheMenuFollowsTheLast) {
    // 8, 4, 16, 32 and 2 frames.
    mpEnding->mfFadeToBlackDuration = 8 * kFrame;
    mpEnding->mfHoldBlack = 4 * kFrame;
    mpEnding->mfFadeBackgroundIn = 16 * kFrame;
    mpEnding->mfTextGenDuration = 32 * kFrame;
    mpEnding->mfDelayBeforeChange = 2 * kFrame;
    Start(true);
    EXPECT_FALSE(mpEnding->mbRunning);
    const int first = RunToStageOne();
    // The frame of the video's end is the first frame of stage 1.
    struct Row {
        int frame; // after the first frame of stage 1
        int stage;
        float background;
    };
    const Row rows[] = {{6, 1, 0.0f},   {7, 2, 0.0f},  {11, 3, 0.0f}, {12, 3, 1.0f / 16},
                        {19, 3, 0.5f},  {26, 3, 15.0f / 16}, {27, 4, 1.0f}, {58, 4, 1.0f},
                        {59, 5, 1.0f},  {60, 5, 1.0f}, {61, 6, 1.0f}};
    for (const Row& row : rows) {
        mWorld.Frame(first + row.frame - mWorld.FrameCount());
        EXPECT_EQ(mpEnding->mnStage, row.stage) << row.frame;
        EXPECT_FLOAT_EQ(mpBackground->GetTint()[3], row.background) << row.frame;
        EXPECT_NE(mWorld.RequestedScene(), "MainMenuFinal.qscene") << row.frame;
    }
    EXPECT_EQ(Text(2), kLines[2]);
    mWorld.Frame();
    EXPECT_EQ(mWorld.RequestedScene(), "MainMenuFinal.qscene");
}

TEST_F(EndingMessageTest, TheTypewriterWritesEachLineOverItsThird) {
    mpEnding->mfTextGenDuration = 6.0f; // 384 frames
    mpEnding->mfDelayBeforeChange = 1.0f; // the lines stay on screen meanwhile
    Start(true);
    RunToStageOne();
    // Stages 1 to 3 have no duration: one frame each, the first being the video's end.
    mWorld.Frame(2);
    ASSERT_EQ(mpEnding->mnStage, 4);
    ASSERT_EQ(mpEnding->mfStageTimer, 0.0f);
    struct Row {
        int frame; // of stage 4
        std::string lines[3];
    };
    const Row rows[] = {
        {1, {"", "", ""}},                                              // floor(3/384 x 37) = 0
        {64, {kLines[0].substr(0, 18), "", ""}},                        // x = 1/6: 18.5 letters
        {127, {kLines[0].substr(0, 36), "", ""}},
        {128, {kLines[0], "", ""}},                                     // the second third begins
        {192, {kLines[0], kLines[1].substr(0, 11), ""}},
        {256, {kLines[0], kLines[1], ""}},
        {320, {kLines[0], kLines[1], kLines[2].substr(0, 12)}},
        {383, {kLines[0], kLines[1], kLines[2].substr(0, 23)}},
        {384, {kLines[0], kLines[1], kLines[2]}},                       // the end of the stage
    };
    const int base = mWorld.FrameCount();
    for (const Row& row : rows) {
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(i), row.lines[i]) << row.frame << " line " << i;
    }
    EXPECT_EQ(mpEnding->mnStage, 5);
    mWorld.Frame(10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(i), kLines[i]);
}

TEST_F(EndingMessageTest, ALastFramePastTheEndWritesNoMoreThanTheLine) {
    // 0.05 s: the fourth frame's share is 1.25, which would ask for 42 letters of 24.
    mpEnding->mfTextGenDuration = 0.05f;
    Start(true);
    RunToStageOne();
    mWorld.Frame(2);
    ASSERT_EQ(mpEnding->mnStage, 4);
    mWorld.Frame();
    EXPECT_EQ(Text(0), kLines[0].substr(0, 34)); // x = 0.3125
    mWorld.Frame();
    EXPECT_EQ(Text(1), kLines[1].substr(0, 19)); // x = 0.625
    mWorld.Frame();
    EXPECT_EQ(Text(2), kLines[2].substr(0, 19)); // x = 0.9375
    mWorld.Frame();
    EXPECT_EQ(Text(2), kLines[2]);
    EXPECT_EQ(mpEnding->mnStage, 5);
}

TEST_F(EndingMessageTest, MusicChangesAtItsFixedTimeWhateverTheStage) {
    for (const bool withVideo : {false, true}) {
        SCOPED_TRACE(withVideo);
        if (withVideo) {
            // A fresh start with the sequence already under way at 14.5 s.
            mpEnding->mfFadeToBlackDuration = 20.0f;
            Start(true);
        } else {
            Start(false);
        }
        const int base = mWorld.FrameCount();
        EXPECT_NE(Music().find("tutorialMusic.wav"), std::string::npos);
        mWorld.Frame(base + 927 - mWorld.FrameCount());
        EXPECT_NE(Music().find("tutorialMusic.wav"), std::string::npos);
        mWorld.Frame();
        EXPECT_NE(Music().find("town_bgm.wav"), std::string::npos);
        EXPECT_EQ(mpEnding->mnStage, withVideo ? 1 : 0);
        EXPECT_EQ(mpEnding->mbRunning, withVideo);
    }
}
