// The cave worm through the engine loop, without an intro video (the sequence goes
// on to the bite after the slide): the stage-1 relay, the slide, the hero's two
// control windows, the camera messages, stage 2 taking over, the chase with its kill
// on contact, the stopper once, "ExecuteMechanic" to charge props, and the points
// reset and lowered in the application-data sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/bosses/StageRelay.h"
#include "game/bosses/WormCave.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "support/GameTestWorld.h"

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
