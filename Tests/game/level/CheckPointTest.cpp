// Checkpoints through the engine loop (frames of 1/64 s): the hero walking into the
// trigger is held and the camera pointed at the checkpoint while the ring fills,
// the spawn is stored under the keys the hero reads, then hero and camera are
// released, the white fade starts and the two glyphs pulse in turn. A second entry
// or another object changes nothing; a checkpoint without a ring releases at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/level/CheckPoint.h"
#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "physics/Collider.h"
#include "game/support/GameTestWorld.h"
#include "game/support/RendererOverrides.h"

using Quorvane::CheckPoint;
using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using Lines = std::vector<std::string>;

namespace {

constexpr float kFrame = GameTestWorld::kFrameSeconds;
constexpr float kGlyph = CheckPoint::kGlyphAlpha;

class CheckPointTest : public ::testing::Test {
protected:
    // The checkpoint at (300, 40) under a parent at (1000, 0), a 100 x 100 trigger;
    // the hero far away; the camera and the white fader as recorders.
    void Build(bool withRing = true) {
        mpCamera = &mWorld.MakeObject("CameraAI");
        mWorld.AttachRecorder(*mpCamera);
        GameObject& ui = mWorld.MakeObject("UI Camera");
        mpWhite = &mWorld.MakeObject("White_Fader", &ui);
        mWorld.AttachRecorder(*mpWhite);
        GameObject& level = mWorld.MakeObject("Level", nullptr, 1000.0f, 0.0f);
        mpPoint = &mWorld.MakeObject("CheckPoint", &level, 300.0f, 40.0f);
        mpPoint->GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(*mpPoint, true);
        if (withRing) mpRing = &mWorld.AttachSprite(mWorld.MakeObject("Ring_Glow", mpPoint));
        mpParticles = &mWorld.MakeObject("Particles", mpPoint);
        mpRed = &mWorld.AttachSprite(mWorld.MakeObject("GlyphRed", mpPoint), 1.0f);
        mpBlue = &mWorld.AttachSprite(mWorld.MakeObject("GlyphBlue", mpPoint), 1.0f);
        mpCheck = &mWorld.AttachBehaviour<CheckPoint>(*mpPoint);
        mpHero = &mWorld.MakeHero(-2000.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame(2);
    }
    // Walks an object into the trigger; gives the frames until the checkpoint saw it.
    int Enter(GameObject& who) {
        GameTestWorld::Place(who, 1300.0f, 40.0f);
        return mWorld.FramesUntil([&] { return mpCheck->mbActivated; }, 5);
    }
    Lines Camera() const { return GameTestWorld::MessageLogFor(*mpCamera); }
    Lines Hero() { return mWorld.HeroLog().maLines; }
    Lines White() const { return GameTestWorld::MessageLogFor(*mpWhite); }

    GameTestWorld mWorld;
    GameObject* mpCamera = nullptr;
    GameObject* mpWhite = nullptr;
    GameObject* mpPoint = nullptr;
    GameObject* mpParticles = nullptr;
    GameObject* mpHero = nullptr;
    SpriteRenderer* mpRing = nullptr;
    SpriteRenderer* mpRed = nullptr;
    SpriteRenderer* mpBlue = nullptr;
    CheckPoint* mpCheck = nullptr;
};

} // namespace

TEST_F(CheckPointTest, StartsWaitingWithParticlesOffAndGlyphsClear) {
    Build();
    EXPECT_FALSE(mpParticles->IsActive());
    EXPECT_FLOAT_EQ(mpRed->GetTint()[3], 0.0f);
    EXPECT_FLOAT_EQ(mpBlue->GetTint()[3], 0.0f);
    EXPECT_FALSE(mpCheck->mbActivated);
    EXPECT_TRUE(Camera().empty());
}

TEST_F(CheckPointTest, EntryHoldsTheHeroAndCameraAndStoresTheSpawnWhereTheHeroReadsIt) {
    Build();
    Quorvane::DataSheet& sheet = *mWorld.System<Quorvane::DatabaseSystem>().GetAppDataSheet();
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<float>(OString("SpawnPositionX"), 7.0f);
    sheet.SetElement<float>(OString("SpawnPositionY"), 8.0f);
    sheet.CloseSheet(true);

    ASSERT_GT(Enter(*mpHero), 0);
    EXPECT_EQ(Hero(), Lines{"DisableControls(true)"});
    // The global position, though the checkpoint is a child.
    EXPECT_EQ(Camera(), Lines{"SetNewTarget((1300, 40, 0, 0))"});
    EXPECT_TRUE(mpParticles->IsActive());
    EXPECT_FALSE(mpPoint->GetComponent<Quorvane::Collider>()->IsActive());
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), 1300.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), 40.0f);
    // Replaced, not added beside the old ones.
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_EQ(sheet.GetAllElements().size(), 2u);
    sheet.CloseSheet(false);
}

TEST_F(CheckPointTest, RingFillsOverTheDurationThenReleasesFadesWhiteAndPulsesTheGlyphs) {
    Build();
    ASSERT_GT(Enter(*mpHero), 0);
    const float start = mpCheck->mfAccDt;
    // One second of frames: the ring rises by 1/64 a frame, hero still held.
    const int filled = mWorld.FramesUntil([&] { return mpCheck->mbRingDone; }, 100);
    EXPECT_NEAR(start + filled * kFrame, 1.0f, 1e-5f);
    EXPECT_GE(OverrideFloat(*mpRing, "fRatio"), 1.0f);
    EXPECT_EQ(Hero(), (Lines{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(Camera(), (Lines{"SetNewTarget((1300, 40, 0, 0))", "ResetTarget()"}));
    EXPECT_EQ(White(), Lines{"StartFadeReverse()"});

    // Blue in over 1 s, out over 1 s, then red; each step mfIntervals.
    struct Row {
        int frame;      // frames after the ring filled
        float blue, red;
    };
    const Row rows[] = {{1, kFrame * kGlyph, 0.0f},  {32, 0.5f * kGlyph, 0.0f}, {64, kGlyph, 0.0f},
                        {96, 0.5f * kGlyph, 0.0f},   {128, 0.0f, 0.0f},         {160, 0.0f, 0.5f * kGlyph},
                        {192, 0.0f, kGlyph},         {256, 0.0f, 0.0f},         {288, 0.5f * kGlyph, 0.0f}};
    const int base = mWorld.FrameCount();
    for (const Row& row : rows) {
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        EXPECT_NEAR(mpBlue->GetTint()[3], row.blue, 1e-5f) << row.frame;
        EXPECT_NEAR(mpRed->GetTint()[3], row.red, 1e-5f) << row.frame;
    }
    EXPECT_EQ(White(), Lines{"StartFadeReverse()"});
    EXPECT_EQ(Hero().size(), 2u);
}

TEST_F(CheckPointTest, SecondEntryAndOtherObjectsChangeNothing) {
    Build();
    GameObject& crate = mWorld.MakeObject("Crate", nullptr, -3000.0f, 0.0f);
    crate.GetTransform().SetScale(50.0f, 50.0f, 1.0f);
    mWorld.AttachBox(crate, false);
    EXPECT_EQ(Enter(crate), -1);
    EXPECT_TRUE(Camera().empty());
    EXPECT_FALSE(mWorld.AppDataHas("SpawnPositionX"));
    GameTestWorld::Place(crate, -3000.0f, 0.0f);

    ASSERT_GT(Enter(*mpHero), 0);
    mWorld.Frame(70);
    GameTestWorld::Place(*mpHero, -2000.0f, 0.0f);
    mWorld.Frame(3);
    GameTestWorld::Place(*mpHero, 1300.0f, 40.0f);
    mWorld.Frame(3);
    EXPECT_EQ(Hero(), (Lines{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(Camera(), (Lines{"SetNewTarget((1300, 40, 0, 0))", "ResetTarget()"}));
    EXPECT_EQ(White(), Lines{"StartFadeReverse()"});
}

TEST_F(CheckPointTest, WhileThePauseHoldsTheTimeTheRingStandsStill) {
    Build();
    ASSERT_GT(Enter(*mpHero), 0);
    const float before = mpCheck->mfAccDt;
    mWorld.System<Quorvane::TimeSystem>().SetTimeScale(0.0f);
    mWorld.Frame(200);
    EXPECT_FLOAT_EQ(mpCheck->mfAccDt, before);
    EXPECT_FALSE(mpCheck->mbRingDone);
    EXPECT_EQ(Hero(), Lines{"DisableControls(true)"});
}

TEST_F(CheckPointTest, WithoutARingTheHeroAndCameraAreReleasedAtOnce) {
    Build(false);
    ASSERT_GT(Enter(*mpHero), 0);
    EXPECT_EQ(Hero(), (Lines{"DisableControls(true)", "DisableControls(false)"}));
    EXPECT_EQ(Camera(), (Lines{"SetNewTarget((1300, 40, 0, 0))", "ResetTarget()"}));
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), 1300.0f);
}

TEST_F(CheckPointTest, ZeroDurationsFinishAtOnceWithoutNaN) {
    Build();
    mpCheck->mfDuration = 0.0f;
    mpCheck->mfIntervals = 0.0f;
    ASSERT_GT(Enter(*mpHero), 0);
    mWorld.Frame();
    EXPECT_TRUE(mpCheck->mbRingDone);
    EXPECT_FLOAT_EQ(OverrideFloat(*mpRing, "fRatio"), 1.0f);
    mWorld.Frame(6);
    for (const float alpha : {mpBlue->GetTint()[3], mpRed->GetTint()[3]}) EXPECT_TRUE(std::isfinite(alpha));
}
