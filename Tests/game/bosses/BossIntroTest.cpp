// The boss introduction through the engine loop: the hero's entry (once per scene
// load), the countdown, the closed arena, the hidden hero, the video on the object's
// VideoRenderer, and the hand-over when it has ended; without a video the fight
// starts at once. The boss, the hero and the barrier are stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameLayers.h"
#include "game/bosses/BossIntro.h"
#include "graphics/Renderer.h"
#include "graphics/VideoRenderer.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "game/support/EnemyTestScenes.h"
#include "game/support/GameTestWorld.h"
#include "support/TestVideo.h"

using Quorvane::AiController;
using Quorvane::BossIntro;
using Quorvane::GameObject;
using namespace QuorvaneTest;

namespace {

class BossIntroTest : public ::testing::Test {
protected:
    BossIntro& Build(bool withVideo, float timer) {
        WriteSounds(mWorld, {"intro_hit.wav"});
        mpHero = &mWorld.MakeHero(0.0f, 0.0f);
        mpBoss = &mWorld.MakeObject("Salamander", nullptr, 800.0f, 0.0f);
        mpController = &mWorld.Attach<AiController>(*mpBoss);
        mpController->SetLocked(true);
        mpBody = &AttachBody(mWorld, *mpBoss, 2.0f, false);
        mpBossLog = &mWorld.AttachRecorder(*mpBoss);
        mpBarrier = &MakeBlock(mWorld, "BossBarrier_right", -400.0f, 0.0f, 20.0f, 200.0f, Quorvane::kGroundLayer, 0.0f, false);
        mpIntro = &mWorld.MakeObject("Intro", nullptr, 3000.0f, 0.0f);
        mpSurface = &mWorld.AttachSprite(*mpIntro);
        AttachAudio(mWorld, *mpIntro);
        if (withVideo) {
            const std::vector<uint8_t> bytes = MakeTestVideo({.mnFrames = 4, .mnFramesPerSecond = 16});
            mWorld.WriteResource("Videos/BossIntro.webm", std::string(bytes.begin(), bytes.end()));
            mpVideo = &mWorld.Attach<Quorvane::VideoRenderer>(*mpIntro);
            mpVideo->SetVideoName(OString("BossIntro"));
            mpVideo->SetLoop(false);
        }
        BossIntro& intro = mWorld.AttachBehaviour<BossIntro>(*mpIntro);
        intro.timerSet = timer;
        mWorld.StartScene();
        return intro;
    }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    GameObject* mpBoss = nullptr;
    GameObject* mpBarrier = nullptr;
    GameObject* mpIntro = nullptr;
    Quorvane::Renderer* mpSurface = nullptr;
    Quorvane::VideoRenderer* mpVideo = nullptr;
    AiController* mpController = nullptr;
    Quorvane::RigidBody* mpBody = nullptr;
    GameMessageRecorder* mpBossLog = nullptr;
};

} // namespace

TEST_F(BossIntroTest, FromEntryToUnlockInFrames) {
    BossIntro& intro = Build(true, 0.5f);
    EXPECT_TRUE(mpBarrier->GetComponent<Quorvane::Collider>()->IsTrigger()) << "open while the hero walks in";
    intro.OnTriggerEnter(mpHero);
    intro.OnTriggerEnter(mpHero);
    EXPECT_EQ(mpBossLog->maLines, (std::vector<std::string>{"InitialLaunch()"})) << "only the first entry";
    // 0.5 s at 64 frames a second: below 0.2 from frame 20, below 0 at frame 33.
    mWorld.Frame(32);
    EXPECT_TRUE(intro.IsRevealed());
    EXPECT_FALSE(mpSurface->IsActive()) << "no longer hidden each frame, but not yet shown";
    EXPECT_TRUE(mpHero->IsActive());
    mWorld.Frame();
    EXPECT_FALSE(mpBarrier->GetComponent<Quorvane::Collider>()->IsTrigger()) << "the arena is closed";
    EXPECT_FALSE(mpHero->IsActive());
    EXPECT_TRUE(mpSurface->IsActive());
    EXPECT_EQ(mpVideo->GetState(), Quorvane::VideoRenderer::eState_Playing);
    EXPECT_EQ(mpBossLog->maLines, (std::vector<std::string>{"InitialLaunch()", "PlayIntroAudio()"}));
    EXPECT_TRUE(mpController->GetLock());
    // The hand-over waits for the end of the stream. Without a GL context no frame
    // is shown, so the test reads the stream to its end itself.
    mWorld.Frame(10);
    EXPECT_TRUE(mpController->GetLock());
    EXPECT_FALSE(mpHero->IsActive());
    for (int i = 0; i < 20 && !mpVideo->IsDone(); ++i) mpVideo->ReadNextFrame();
    ASSERT_TRUE(mpVideo->IsDone());
    mWorld.Frame();
    EXPECT_FALSE(mpController->GetLock());
    EXPECT_TRUE(mpHero->IsActive());
    EXPECT_FALSE(mpIntro->IsActive());
    EXPECT_EQ(mpBossLog->maLines, (std::vector<std::string>{"InitialLaunch()", "PlayIntroAudio()", "ShowUI()"}));
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().x, 0.999f);
    EXPECT_FLOAT_EQ(mpBody->GetLinearDamping().y, 0.0f);
}

TEST_F(BossIntroTest, WithoutAVideoTheFightStartsOnceTheCountdownIsOver) {
    BossIntro& intro = Build(false, 0.0f);
    mWorld.Frame(3);
    EXPECT_TRUE(mpBossLog->maLines.empty()) << "nothing before the hero enters";
    intro.OnTriggerEnter(mpBoss); // not the hero: ignored
    EXPECT_TRUE(mpBossLog->maLines.empty());
    intro.OnTriggerEnter(mpHero);
    mWorld.Frame();
    EXPECT_FALSE(mpController->GetLock());
    EXPECT_TRUE(mpHero->IsActive());
    EXPECT_FALSE(mpIntro->IsActive());
    EXPECT_FALSE(mpBarrier->GetComponent<Quorvane::Collider>()->IsTrigger());
    EXPECT_EQ(mpBossLog->maLines, (std::vector<std::string>{"InitialLaunch()", "ShowUI()"}));
}
