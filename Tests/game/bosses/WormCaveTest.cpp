// The cave worm through the engine loop. Without an intro video (the sequence goes
// on to the bite after the slide): the stage-1 relay, the slide, the hero's two
// control windows, the camera messages, stage 2 taking over, the chase with its kill
// on contact, the stopper once, "ExecuteMechanic" to charge props, and the points
// reset and lowered in the application-data sheet. With a real short WebM on
// "ZupIntro" played by the video system: the whole run in frames, with the bite's
// sheets and sounds, stage 2 through the "Stage2" zone or in the middle of the bite.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/bosses/StageRelay.h"
#include "game/bosses/WormCave.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"
#include "support/TestVideo.h"

using Quorvane::Collider;
using Quorvane::DatabaseSystem;
using Quorvane::DataSheet;
using Quorvane::GameObject;
using Quorvane::StageRelay;
using Quorvane::WormCave;
using QuorvaneTest::GameTestWorld;

namespace {

class WormCaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSheet* sheet = mWorld.System<DatabaseSystem>().GetAppDataSheet();
        ASSERT_TRUE(sheet && sheet->OpenSheet());
        sheet->SetElement<float>(OString("WormCurHP"), 3.0f);
        sheet->CloseSheet(true);
        for (const char* name : {"Main Camera", "CameraAI", "BossUI", "RockFallController"})
            mWorld.AttachRecorder(mWorld.MakeObject(name));
        mWorld.MakeObject("CinematicWaypoint1", nullptr, 10.0f, 20.0f);
        mpWorm = &mWorld.MakeObject("Worm", nullptr, 0.0f, 0.0f);
        mpWorm->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(*mpWorm, true);
        mpWorm->GetComponent<Collider>()->SetActive(false);
        mWorld.AttachSprite(*mpWorm);
        mpCave = &mWorld.AttachBehaviour<WormCave>(*mpWorm);
        mpCave->mfBiteTransitionDuration = 1.0f;
        mpCave->mfRoarOutToX = -640.0f;
        mpCave->mfChargeTransitionDuration = 0.5f;
        mpCave->mfChaseSpeed = 640.0f;
        mpCave->mfWormMaxHealth = 300.0f;
        mpBite = &mWorld.MakeObject("BiteTrigger", mpWorm);
        mpStage2 = &mWorld.MakeObject("Stage2", mpWorm);
        mpStage2->SetActive(false);
        // Local values under the worm's scale of 100: a 100-unit zone at x 3000.
        GameObject& zone = mWorld.MakeObject("Stage1Zone", mpWorm, 30.0f, 0.0f);
        zone.GetTransform().SetScale(1.0f, 1.0f, 1.0f);
        mWorld.AttachBox(zone, true);
        mWorld.AttachBehaviour<StageRelay>(zone).mnStageCall = 1;
        mpHero = &mWorld.MakeHero(5000.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame();
    }
    float WormX() const { return mpWorm->GetTransform().GetGlobalPosition()[0]; }
    std::vector<std::string> Log(const char* name) {
        return GameTestWorld::MessageLogFor(*mWorld.CurrentScene().FindGameObject(OString(name)));
    }
    int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    GameTestWorld mWorld;
    GameObject* mpWorm = nullptr;
    WormCave* mpCave = nullptr;
    GameObject* mpBite = nullptr;
    GameObject* mpStage2 = nullptr;
    GameObject* mpHero = nullptr;
};

} // namespace

TEST_F(WormCaveTest, InitResetsThePointsAndHitsLowerThemWithoutFloor) {
    EXPECT_EQ(mWorld.AppDataFloat("WormMaxHP"), 300.0f);
    EXPECT_EQ(mWorld.AppDataFloat("WormCurHP"), 300.0f);
    EXPECT_FALSE(mpBite->IsActive());
    mWorld.Behaviours().SendMessage(mpWorm, "TakeDamage", 150.0f);
    EXPECT_EQ(mWorld.AppDataFloat("WormCurHP"), 150.0f);
    mWorld.Behaviours().SendMessage(mpWorm, "TakeDamage", 300.0f);
    EXPECT_EQ(mWorld.AppDataFloat("WormCurHP"), -150.0f);
    EXPECT_EQ(Log("BossUI"),
              (std::vector<std::string>{"BossGoToHealthPercentage(0.5)", "BossGoToHealthPercentage(-0.5)"}));
    // A maximum of 0 gives a bar of 0, never NaN.
    mpCave->mfWormMaxHealth = 0.0f;
    EXPECT_EQ(mpCave->HealthFraction(), 0.0f);
}

TEST_F(WormCaveTest, StageOneSlidesBitesAndGivesTheControlsBack) {
    // Only the hero's entry starts it; other tags still move the camera.
    mWorld.Behaviours().SendMessage(mpWorm, "Stage", false, static_cast<const char*>("Player"), 1);
    mWorld.Behaviours().SendMessage(mpWorm, "Stage", true, static_cast<const char*>("Enemy"), 1);
    EXPECT_EQ(mpCave->GetPhase(), WormCave::ePhase_Waiting);
    EXPECT_EQ(Count(Log("Main Camera"), "InvokeShake(500, 40, 32, 0.4)"), 2);
    GameTestWorld::Place(*mpHero, 3000.0f, 0.0f);
    mWorld.Frame(3);
    EXPECT_EQ(mpCave->GetPhase(), WormCave::ePhase_SlideOut);
    EXPECT_EQ(mWorld.HeroLog().maLines, (std::vector<std::string>{"DisableControls(true)"}));
    EXPECT_EQ(Count(Log("CameraAI"), "SetZoom(1.5, 0.8)"), 3);
    // Halfway through the one-second slide the worm is halfway out.
    mWorld.FramesUntil([&] { return mpCave->mfAccDt >= 0.5f; }, 100);
    EXPECT_NEAR(WormX(), -320.0f, 11.0f);
    // No video: after the slide, the bite (no sheets, so it ends at once), then the retreat.
    const int frames = mWorld.FramesUntil([&] { return mpCave->GetPhase() == WormCave::ePhase_Retreat; }, 100);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(mpStage2->IsActive());
    EXPECT_FALSE(mpBite->IsActive());
    EXPECT_EQ(mWorld.HeroLog().maLines.back(), "DisableControls(false)");
    EXPECT_EQ(Log("CameraAI").back(), "ResetTarget()");
    mWorld.FramesUntil([&] { return mpCave->GetPhase() == WormCave::ePhase_Waiting; }, 100);
    EXPECT_NEAR(WormX(), 0.0f, 1.0f);
}

TEST_F(WormCaveTest, StageTwoTakesOverBuildsUpAndChasesUntilTheStopper) {
    mWorld.Behaviours().SendMessage(mpWorm, "Stage", true, static_cast<const char*>("Player"), 1);
    mWorld.Frame(70);
    ASSERT_EQ(mpCave->GetPhase(), WormCave::ePhase_Retreat);
    mWorld.Behaviours().SendMessage(mpWorm, "Stage", false, static_cast<const char*>("Enemy"), 2);
    EXPECT_EQ(mpCave->GetPhase(), WormCave::ePhase_ChargeTransition);
    EXPECT_EQ(Log("BossUI"), (std::vector<std::string>{"FadeHealth(true)"}));
    EXPECT_EQ(mWorld.HeroLog().maLines.back(), "DisableControls(true)");
    mWorld.Behaviours().SendMessage(mpWorm, "Stage", true, static_cast<const char*>("Player"), 2);
    EXPECT_EQ(Log("BossUI").size(), 1u);

    mWorld.FramesUntil([&] { return mpCave->GetPhase() == WormCave::ePhase_Chase; }, 100);
    ASSERT_EQ(mpCave->GetPhase(), WormCave::ePhase_Chase);
    EXPECT_TRUE(mpWorm->GetComponent<Collider>()->IsActive());
    EXPECT_EQ(mWorld.HeroLog().maLines.back(), "DisableControls(false)");
    EXPECT_EQ(Log("RockFallController"), (std::vector<std::string>{"BlanketStart()"}));
    const float x0 = WormX();
    mWorld.Frame(32);
    EXPECT_NEAR(WormX() - x0, 320.0f, 0.5f);

    // A charge prop in its way gets "ExecuteMechanic"; the hero in contact dies.
    GameObject& prop = mWorld.MakeObject("Rocks", nullptr, WormX(), 0.0f);
    prop.AddTag("WormChargeInteractable");
    prop.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
    mWorld.AttachBox(prop, false);
    mWorld.AttachRecorder(prop);
    GameTestWorld::Place(*mpHero, WormX(), 0.0f);
    mWorld.Frame(2);
    EXPECT_EQ(GameTestWorld::MessageLogFor(prop), (std::vector<std::string>{"ExecuteMechanic()"}));
    EXPECT_GE(Count(mWorld.HeroLog().maLines, "TakeDamage(1e+08, 0)"), 1);

    GameObject& stopper = mWorld.MakeObject("WormStopper", nullptr, WormX() + 60.0f, 0.0f);
    stopper.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
    mWorld.AttachBox(stopper, false);
    mWorld.Frame(3);
    EXPECT_EQ(mpCave->GetPhase(), WormCave::ePhase_Stopped);
    EXPECT_EQ(Count(Log("Main Camera"), "InvokeShake(200, 18, 19, 100)"), 1);
}

namespace {

// The cave as the level holds it, with the introduction video: the worm (sheets
// "Bite", "Rest", "ChargeBuildup", "Charge" and "End", its sound, a trigger collider
// off until the chase, the children "BiteTrigger", "AudioSource1", "AudioSource2",
// the stage-1 zone and the hidden stage-2 zone "Stage2", each with a relay); the
// hidden "ZupIntro" with a real half-second WebM and its sound; both cinematic
// waypoints; the receivers of the camera, the boss bar and the rock fall.
struct CaveWithVideo {
    explicit CaveWithVideo(GameTestWorld& world) : mWorld(world) {
        QuorvaneTest::WriteSounds(world, {"SFX_WormGrowling.wav", "Worm_SlidingIn.wav", "BGM_Worm.wav",
                                          "SFX_WormPreChomp.wav", "SFX_WormChomping.wav", "SFX_WormCharging.wav",
                                          "Zup.wav"});
        for (const char* name : {"Main Camera", "CameraAI", "BossUI", "RockFallController"})
            world.AttachRecorder(world.MakeObject(name));
        world.MakeObject("CinematicWaypoint1", nullptr, 10.0f, 20.0f);
        world.MakeObject("CinematicWaypoint2", nullptr, -30.0f, 40.0f);

        mpWorm = &world.MakeObject("Worm");
        mpWorm->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        world.AttachBox(*mpWorm, true);
        mpWorm->GetComponent<Collider>()->SetActive(false);
        mpSprite = &QuorvaneTest::AttachSheets(
            world, *mpWorm, {{"Idle", 2, true}, {"Bite", 10}, {"Rest", 2, true}, {"ChargeBuildup", 3}, {"Charge", 2, true},
                             {"End", 2}});
        mpSound = &world.Attach<Quorvane::AudioSource>(*mpWorm);
        mpCave = &world.AttachBehaviour<WormCave>(*mpWorm);
        mpCave->mfBiteTransitionDuration = 0.5f;
        mpCave->mfRoarOutToX = -640.0f;
        mpCave->mfChargeTransitionDuration = 0.25f;
        mpCave->mfRetreatDur = 0.25f;
        mpCave->mfChaseSpeed = 640.0f;
        mpCave->mfWormMaxHealth = 250.0f;
        mpBite = &world.MakeObject("BiteTrigger", mpWorm);
        mpAudio1 = &world.Attach<Quorvane::AudioSource>(world.MakeObject("AudioSource1", mpWorm));
        mpAudio2 = &world.Attach<Quorvane::AudioSource>(world.MakeObject("AudioSource2", mpWorm));
        // Local values under the worm's scale of 100: 100-unit zones at x 3000 and -2000.
        GameObject& stage1 = world.MakeObject("Stage1Zone", mpWorm, 30.0f, 0.0f);
        world.AttachBox(stage1, true);
        world.AttachBehaviour<StageRelay>(stage1).mnStageCall = 1;
        mpStage2 = &world.MakeObject("Stage2", mpWorm, -20.0f, 0.0f);
        world.AttachBox(*mpStage2, true);
        world.AttachBehaviour<StageRelay>(*mpStage2).mnStageCall = 2;
        mpStage2->SetActive(false);

        const std::vector<uint8_t> bytes = QuorvaneTest::MakeTestVideo({.mnFrames = 8, .mnFramesPerSecond = 16});
        world.WriteResource("Videos/ZupIntro.webm", std::string(bytes.begin(), bytes.end()));
        mpIntro = &world.MakeObject("ZupIntro", nullptr, 0.0f, 3000.0f);
        mpVideo = &world.Attach<Quorvane::VideoRenderer>(*mpIntro);
        mpVideo->SetVideoName(OString("ZupIntro"));
        mpVideo->SetLoop(false);
        mpIntroSound = &world.Attach<Quorvane::AudioSource>(*mpIntro);
        mpIntroSound->SetPlayOnStart(false);
        mpIntroSound->ChangeAudio("Zup.wav");
        mpIntro->SetActive(false);

        mpHero = &world.MakeHero(5000.0f, 0.0f);
        world.StartScene();
        world.Frame();
    }
    float WormX() const { return mpWorm->GetTransform().GetGlobalPosition()[0]; }
    std::vector<std::string> Log(const char* name) const {
        return GameTestWorld::MessageLogFor(*mWorld.CurrentScene().FindGameObject(OString(name)));
    }

    GameTestWorld& mWorld;
    GameObject* mpWorm = nullptr;
    GameObject* mpBite = nullptr;
    GameObject* mpStage2 = nullptr;
    GameObject* mpIntro = nullptr;
    GameObject* mpHero = nullptr;
    Quorvane::SpriteRenderer* mpSprite = nullptr;
    Quorvane::AudioSource* mpSound = nullptr;
    Quorvane::AudioSource* mpAudio1 = nullptr;
    Quorvane::AudioSource* mpAudio2 = nullptr;
    Quorvane::AudioSource* mpIntroSound = nullptr;
    Quorvane::VideoRenderer* mpVideo = nullptr;
    WormCave* mpCave = nullptr;
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool Plays(const Quorvane::AudioSource& source, const char* file, float volume) {
    return source.GetFileName().find(file) != std::string::npos && source.GetVolume() == volume &&
           (source.IsReady() || source.IsPlaying());
}

} // namespace

// From the hero's entry to the stopper, frame by frame, with the introduction video
// played by the engine's video system: once with stage 2 reached through the "Stage2"
// zone after the retreat (two control windows), once with stage 2 arriving in the
// middle of the bite (it takes over at once; the hero gets the controls back only at
// the chase).
TEST(WormCaveVideoTest, RunsTheCaveWithItsIntroVideoFromTheEntryToTheStopper) {
    for (bool stageTwoMidBite : {false, true}) {
        SCOPED_TRACE(stageTwoMidBite ? "stage 2 mid-bite" : "stage 2 after the retreat");
        GameTestWorld world;
        CaveWithVideo cave(world);
        EXPECT_EQ(world.AppDataFloat("WormMaxHP"), 250.0f);
        EXPECT_EQ(world.AppDataFloat("WormCurHP"), 250.0f);

        // The hero walks into the stage-1 zone: the slide starts in that frame's fixed step.
        GameTestWorld::Place(*cave.mpHero, 3000.0f, 0.0f);
        ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_SlideOut; }, 5), 0);
        EXPECT_EQ(cave.mpCave->mfAccDt, GameTestWorld::kFrameSeconds);
        EXPECT_EQ(world.HeroLog().maLines, (std::vector<std::string>{"DisableControls(true)"}));
        EXPECT_TRUE(Plays(*cave.mpAudio1, "SFX_WormGrowling.wav", 0.5f));
        EXPECT_TRUE(Plays(*cave.mpAudio2, "Worm_SlidingIn.wav", 0.1f));
        // Half a second of slide is 32 frames: halfway out after 16, out after 31 more.
        world.Frame(15);
        EXPECT_FLOAT_EQ(cave.WormX(), -320.0f);
        world.Frame(15);
        EXPECT_FALSE(cave.mpIntro->IsActive());
        EXPECT_NEAR(cave.WormX(), -640.0f, 21.0f);
        world.Frame();
        EXPECT_TRUE(cave.mpIntro->IsActive());
        EXPECT_EQ(cave.mpVideo->GetState(), Quorvane::VideoRenderer::eState_Playing);
        EXPECT_TRUE(cave.mpIntroSound->IsReady() || cave.mpIntroSound->IsPlaying());
        EXPECT_EQ(cave.mpCave->GetPhase(), WormCave::ePhase_SlideOut);

        // The video runs to its end (8 frames at 16 a second) through the engine; the
        // bite starts in the frame after the one that finished it.
        const int videoFrames = world.FramesUntil([&] { return cave.mpVideo->IsDone(); }, 200);
        ASSERT_GT(videoFrames, 0);
        EXPECT_GE(videoFrames, 30);
        EXPECT_EQ(cave.mpCave->GetPhase(), WormCave::ePhase_SlideOut);
        EXPECT_TRUE(cave.mpIntro->IsActive());
        world.Frame();
        EXPECT_EQ(cave.mpCave->GetPhase(), WormCave::ePhase_Bite);
        EXPECT_FALSE(cave.mpIntro->IsActive());
        EXPECT_EQ(cave.mpSprite->GetCurrentSheet(), 1);
        EXPECT_FLOAT_EQ(cave.mpSprite->GetSpeed(), 0.086f);
        EXPECT_TRUE(Plays(*cave.mpAudio2, "SFX_WormPreChomp.wav", 1.0f));
        EXPECT_FALSE(cave.mpIntroSound->IsReady());

        // Frame 4 of the bite: the chomp; frame 7: the bite trigger in front of the
        // worm (0.4 and -0.2 of its scale), shown at 0.1 s a frame from then on.
        ASSERT_GT(world.FramesUntil([&] { return cave.mpSprite->GetCurrentIndex() == 4u; }, 60), 0);
        world.Frame();
        EXPECT_NE(cave.mpSound->GetFileName().find("SFX_WormChomping.wav"), std::string::npos);
        EXPECT_FLOAT_EQ(cave.mpSound->GetVolume(), 3.0f);
        EXPECT_FLOAT_EQ(cave.mpSound->GetPitch(), 0.7f);
        EXPECT_FALSE(cave.mpBite->IsActive());
        ASSERT_GT(world.FramesUntil([&] { return cave.mpBite->IsActive(); }, 60), 0);
        EXPECT_EQ(cave.mpSprite->GetCurrentIndex(), 7u);
        const Math::Vector4 bite = cave.mpBite->GetTransform().GetGlobalPosition();
        EXPECT_NEAR(bite[0], cave.WormX() + 40.0f, 1e-3f);
        EXPECT_NEAR(bite[1], -20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(cave.mpSprite->GetSpeed(), 0.1f);
        EXPECT_EQ(world.HeroLog().maLines.size(), 1u) << "the controls stay off through the bite";

        if (stageTwoMidBite) {
            world.Behaviours().SendMessage(cave.mpWorm, "Stage", true, static_cast<const char*>("Player"), 2);
            EXPECT_EQ(cave.mpCave->GetPhase(), WormCave::ePhase_ChargeTransition);
            world.Frame(40);
            EXPECT_FALSE(cave.mpStage2->IsActive()) << "the bite never ended";
        } else {
            const int biteEnd = world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_Retreat; }, 60);
            ASSERT_GT(biteEnd, 0);
            EXPECT_EQ(cave.mpSprite->GetCurrentSheet(), 2) << "Rest";
            EXPECT_FALSE(cave.mpBite->IsActive());
            EXPECT_TRUE(cave.mpStage2->IsActive());
            EXPECT_EQ(world.HeroLog().maLines.back(), "DisableControls(false)");
            // The retreat: a quarter of a second back to the start.
            ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_Waiting; }, 20), 0);
            EXPECT_NEAR(cave.WormX(), 0.0f, 1e-3f);
            // The hero walks into the zone the bite's end opened.
            GameTestWorld::Place(*cave.mpHero, -2000.0f, 0.0f);
            ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_ChargeTransition; }, 5),
                      0);
        }
        EXPECT_EQ(cave.Log("BossUI"), (std::vector<std::string>{"FadeHealth(true)"}));
        EXPECT_TRUE(Plays(*cave.mpAudio1, "BGM_Worm.wav", 1.0f) || cave.mpAudio1->IsPlaying());
        EXPECT_EQ(world.HeroLog().maLines.back(), "DisableControls(true)");

        // The build-up: back at the start, growling, then the chase.
        ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_ChargeBuildup; }, 40), 0);
        EXPECT_FLOAT_EQ(cave.WormX(), 0.0f);
        EXPECT_EQ(cave.mpSprite->GetCurrentSheet(), 3);
        EXPECT_FLOAT_EQ(cave.mpSprite->GetSpeed(), 0.24f);
        EXPECT_TRUE(Plays(*cave.mpSound, "SFX_WormGrowling.wav", 0.7f));
        EXPECT_FALSE(cave.mpWorm->GetComponent<Collider>()->IsActive());
        EXPECT_EQ(world.HeroLog().maLines.back(), "DisableControls(true)");
        // Ahead of the worm: a charge prop, then the hero, then the stopper.
        GameObject& prop = world.MakeObject("Rocks", nullptr, 100.0f, 0.0f);
        prop.AddTag("WormChargeInteractable");
        prop.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        world.AttachBox(prop, false);
        world.AttachRecorder(prop);
        GameTestWorld::Place(*cave.mpHero, 400.0f, 0.0f);
        GameObject& stopper = world.MakeObject("WormStopper", nullptr, 700.0f, 0.0f);
        stopper.GetTransform().SetScale(20.0f, 20.0f, 1.0f);
        world.AttachBox(stopper, false);
        ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_Chase; }, 80), 0);
        EXPECT_TRUE(cave.mpWorm->GetComponent<Collider>()->IsActive());
        EXPECT_EQ(cave.mpSprite->GetCurrentSheet(), 4);
        EXPECT_FLOAT_EQ(cave.mpSprite->GetSpeed(), 0.08f);
        EXPECT_TRUE(Plays(*cave.mpSound, "SFX_WormCharging.wav", 0.3f));
        EXPECT_EQ(cave.Log("RockFallController"), (std::vector<std::string>{"BlanketStart()"}));
        EXPECT_EQ(world.HeroLog().maLines.back(), "DisableControls(false)");
        // The hero's two control windows, or one when stage 2 cut the bite short.
        EXPECT_EQ(world.HeroLog().maLines,
                  stageTwoMidBite ? (std::vector<std::string>{"DisableControls(true)", "DisableControls(true)",
                                                              "DisableControls(false)"})
                                  : (std::vector<std::string>{"DisableControls(true)", "DisableControls(false)",
                                                              "DisableControls(true)", "DisableControls(false)"}));

        // The chase: 640 units a second, 10 a frame; the prop is set off once, the
        // hero dies on contact.
        const float x0 = cave.WormX();
        world.Frame(8);
        EXPECT_NEAR(cave.WormX() - x0, 80.0f, 1e-2f);
        EXPECT_EQ(GameTestWorld::MessageLogFor(prop), (std::vector<std::string>{"ExecuteMechanic()"}));
        EXPECT_EQ(Count(world.HeroLog().maLines, "TakeDamage(1e+08, 0)"), 0);
        ASSERT_GT(world.FramesUntil([&] { return Count(world.HeroLog().maLines, "TakeDamage(1e+08, 0)") > 0; }, 60), 0);
        EXPECT_GT(cave.WormX() + 50.0f, 400.0f - 25.0f) << "only once they touch";
        // A hit during the chase lowers the points in the sheet.
        world.Behaviours().SendMessage(cave.mpWorm, "TakeDamage", 50.0f);
        EXPECT_EQ(world.AppDataFloat("WormCurHP"), 200.0f);
        EXPECT_EQ(cave.Log("BossUI").back(), "BossGoToHealthPercentage(0.8)");

        // The stopper ends the chase once; touching it again does nothing.
        ASSERT_GT(world.FramesUntil([&] { return cave.mpCave->GetPhase() == WormCave::ePhase_Stopped; }, 60), 0);
        EXPECT_EQ(cave.mpSprite->GetCurrentSheet(), 5);
        const float stoppedAt = cave.WormX();
        world.Frame(5);
        EXPECT_EQ(cave.WormX(), stoppedAt);
        GameTestWorld::Place(stopper, 5000.0f, 0.0f);
        world.Frame(3);
        GameTestWorld::Place(stopper, stoppedAt, 0.0f);
        world.Frame(3);
        EXPECT_EQ(GameTestWorld::MessageLogFor(prop).size(), 1u);

        EXPECT_EQ(cave.Log("Main Camera"),
                  (std::vector<std::string>{"InvokeShake(500, 40, 32, 0.4)", "InvokeShake(100, 15, 16, 0.01)",
                                            "ChangeMagRotDepth(0.01, 0.01)", "InvokeShake(200, 18, 19, 100)",
                                            "ChangeMagRotDepth(0.02, 0.02)"}));
        std::vector<std::string> camera = {"SetNewTarget((10, 20, 0, 0))", "SetZoom(1.5, 0.4)"};
        if (!stageTwoMidBite) camera.insert(camera.end(), {"SetZoom(1, 0.4)", "ResetTarget()"});
        camera.insert(camera.end(),
                      {"SetNewTarget((-30, 40, 0, 0))", "SetZoom(1.7, 0.175)", "ResetTarget()", "SetZoom(1.2, 0.6)"});
        EXPECT_EQ(cave.Log("CameraAI"), camera);
    }
}
