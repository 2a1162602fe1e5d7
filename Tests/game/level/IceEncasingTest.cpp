// The ice encasing through the engine loop: three hits show sheets 1 to 3 and spawn
// three bursts that live 4 s, each with a crack sound at a random pitch and frequency
// within their ranges (a fixed engine here); a fourth hit does nothing; a hit during
// a shake restarts it; the stored tuning never counts; a renderer short of sheets
// keeps its sheet; the block never touches its collider.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/GameRandom.h"
#include "game/level/IceEncasing.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/Scene.h"
#include "physics/Convex.h"
#include "game/support/GameTestWorld.h"
#include "game/support/PropScenes.h"

using Quorvane::AudioSource;
using Quorvane::GameObject;
using Quorvane::GameRandom;
using Quorvane::IceEncasing;
using Quorvane::SpriteRenderer;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::OverrideFloat;
using QuorvaneTest::PropsScene;

namespace {

// The seed of every engine the props make while a test runs.
uint32_t gnPropSeed = 0;
// The tests write to gnPropSeed between hits, and because this reads it at call time, the next
// engine made takes the new seed without the source being installed again.
uint32_t PropSeed() { return gnPropSeed; }

// One frame is 1/64 s, which a float holds exactly, so sums of whole frames carry no rounding
// error.
constexpr float kDt = GameTestWorld::kFrameSeconds;

class IceEncasingTest : public ::testing::Test {
protected:
    // The seed source is swapped before Build attaches the behaviour, so no engine of the block
    // can start from another seed. The prefabs and the sound also have to exist before the scene
    // starts, since the hits spawn one and play the other.
    void SetUp() override {
        gnPropSeed = 1234u;
        mpPreviousSeed = GameRandom::SetSeedSource(&PropSeed);
        QuorvaneTest::WriteIcePrefabs(mWorld);
        QuorvaneTest::WriteSounds(mWorld, {"SFX_IceBreakableTwo.wav"});
    }
    // The source is shared by the whole process, so leaving PropSeed installed would carry this
    // seed into whichever test runs next.
    void TearDown() override { GameRandom::SetSeedSource(mpPreviousSeed); }
    GameRandom::SeedSource mpPreviousSeed = nullptr;

    // Makes the block with the first `sheets` of the four sheets, starts the scene and runs one
    // frame. The argument has to stay between 0 and 4, because it is added to the begin iterator
    // of a list of four.
    void Build(int sheets = 4) {
        mpIce = &mWorld.MakeObject("IceBlock", nullptr, 100.0f, 50.0f);
        mpIce->GetTransform().SetScale(80.0f, 80.0f, 1.0f);
        const std::vector<QuorvaneTest::SheetSpec> all = {{"Intact"}, {"Crack1"}, {"Crack2"}, {"Broken"}};
        mpSprite = &QuorvaneTest::AttachSheets(mWorld, *mpIce, {all.begin(), all.begin() + sheets});
        mpSound = &mWorld.Attach<AudioSource>(*mpIce);
        mWorld.AttachBox(*mpIce, false);
        mpBehaviour = &mWorld.AttachBehaviour<IceEncasing>(*mpIce);
        // These three values differ on purpose from the 0.1, 7 and 10 the first test expects after
        // the start, so a tuning that was kept would show.
        mpBehaviour->mfShakeDuration = 5.0f;
        mpBehaviour->mfShakeIntensity = 50.0f;
        mpBehaviour->mfFrequency = 1.0f;
        mWorld.StartScene();
        mWorld.Frame();
    }
    // Goes through the message dispatch by name, as a game object would. The message is handled at
    // once, so the tests can read its effects without running a frame.
    void Hit() { mWorld.Behaviours().SendMessage(mpIce, "TakeForce", 2.0f, Math::Vector2(1.0f, 0.0f)); }
    // An object marked for removal can still be in the scene's list, so it is skipped here and
    // does not count as a live burst.
    int CountObjects(const char* name) {
        int n = 0;
        for (GameObject& object : mWorld.CurrentScene().GetAllObjects())
            if (object.GetName() == name && !(object.GetFlags() & Quorvane::eObjFlag_Remove)) ++n;
        return n;
    }

    GameTestWorld mWorld;
    // Built from mWorld, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    PropsScene mScene{mWorld};
    GameObject* mpIce = nullptr;
    SpriteRenderer* mpSprite = nullptr;
    AudioSource* mpSound = nullptr;
    IceEncasing* mpBehaviour = nullptr;
};

} // namespace

TEST_F(IceEncasingTest, ThreeHitsCrackThroughTheSheetsAndTheFourthDoesNothing) {
    Build();
    EXPECT_FLOAT_EQ(mpBehaviour->mfShakeDuration, 0.1f);
    EXPECT_FLOAT_EQ(mpBehaviour->mfShakeIntensity, 7.0f);
    EXPECT_FLOAT_EQ(mpBehaviour->mfFrequency, 10.0f);
    for (int hit = 1; hit <= 3; ++hit) {
        Hit();
        // Sheet 0 is the intact block, so the hit number is also the index of the sheet to show.
        EXPECT_EQ(mpSprite->GetCurrentSheet(), hit);
        EXPECT_TRUE(mpSprite->IsPlaying());
        EXPECT_EQ(int(mpBehaviour->GetBursts().size()), hit);
        EXPECT_EQ(mpBehaviour->IsBroken(), hit == 3);
        // Ten frames are about 0.156 s, longer than the 0.1 s shake, so each hit finds the block
        // at rest and the fourth one does too.
        mWorld.Frame(10);
    }
    EXPECT_EQ(CountObjects("IceExplosionSmall"), 3);
    const Math::Vector4 at = mWorld.Scenes().FindGameObject_cstr("IceExplosionSmall")->GetTransform().GetGlobalPosition();
    EXPECT_FLOAT_EQ(at[0], 100.0f);
    EXPECT_FLOAT_EQ(at[1], 50.0f);
    EXPECT_FLOAT_EQ(at[2], 30.0f);

    ASSERT_FALSE(mpBehaviour->IsShaking());
    // A pitch of -1 lies outside the 1 to 3 that a crack can draw, so if the fourth hit played a
    // sound the value would be overwritten.
    mpSound->SetPitch(-1.0f);
    Hit();
    EXPECT_FALSE(mpBehaviour->IsShaking());
    EXPECT_EQ(mpBehaviour->GetHitCount(), 3);
    EXPECT_EQ(mpBehaviour->GetBursts().size(), 3u);
    EXPECT_EQ(mpSound->GetPitch(), -1.0f);
    EXPECT_EQ(mpSprite->GetCurrentSheet(), 3);
}

TEST_F(IceEncasingTest, BurstsGoOnTheFirstFrameTheirFourSecondsAreOver) {
    Build();
    Hit();
    // The ID is kept instead of a pointer, because the object is gone by the end of the test and a
    // lookup by ID then gives null.
    const uint64_t burst = mpBehaviour->GetBursts()[0].mnObjectID;
    // 4 s are 256 frames of 1/64 s: the lifetime reaches 0 there, below 0 one frame later.
    mWorld.Frame(256);
    EXPECT_NE(mWorld.Scenes().FindGameObject(burst), nullptr);
    mWorld.Frame();
    EXPECT_EQ(mWorld.Scenes().FindGameObject(burst), nullptr);
    // The behaviour's own list has to drop the burst as well, or it would hold the ID of an object
    // that no longer exists.
    EXPECT_EQ(mpBehaviour->GetBursts().size(), 0u);
}

TEST_F(IceEncasingTest, CrackSoundTakesItsPitchAndFrequencyFromTheEngine) {
    Build();
    // The seed is changed before Init and Hit run, since the expected values are the first two
    // draws of an engine started from it.
    for (uint32_t seed : {1u, 99u, 123456u}) {
        gnPropSeed = seed;
        std::mt19937 expected(seed);
        // The order of the draws matters: the first gives the pitch and the second the frequency.
        // With u1 = 0.5 and u2 = 0.5 the pitch is 1 + 2 x 0.5 = 2 and the frequency 1.5.
        const float u1 = std::generate_canonical<float, 24>(expected);
        const float u2 = std::generate_canonical<float, 24>(expected);
        mpBehaviour->Init();
        mpSprite->SetAnimation(0u);
        Hit();
        EXPECT_FLOAT_EQ(mpSound->GetPitch(), 1.0f + 2.0f * u1) << seed;
        EXPECT_FLOAT_EQ(mpSound->GetFrequency(), 1.0f + u2) << seed;
        EXPECT_GE(mpSound->GetPitch(), 1.0f);
        EXPECT_LT(mpSound->GetPitch(), 3.0f);
        EXPECT_GE(mpSound->GetFrequency(), 1.0f);
        EXPECT_LT(mpSound->GetFrequency(), 2.0f);
        EXPECT_NE(mpSound->GetFileName().find("SFX_IceBreakableTwo.wav"), std::string::npos);
        EXPECT_TRUE(mpSound->IsReady());
    }
}

TEST_F(IceEncasingTest, HitDuringAShakeRestartsItAndIdleFramesWriteZeros) {
    Build();
    Hit();
    mWorld.Frame(3);
    // Three frames take 0.046875 s off the 0.1 s, so the intensity is 7 x 0.053125 / 0.1 =
    // 3.71875, and "Time" is 10 x 0.046875 = 0.46875.
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Intensity"), 7.0f * (0.1f - 3 * kDt) / 0.1f, 1e-4f);
    EXPECT_NEAR(OverrideFloat(*mpSprite, "Time"), 10.0f * 3 * kDt, 1e-5f);
    Hit();
    // The second hit puts the intensity and the time left back to their full values instead of
    // adding to them, and the clock starts again from 0.
    EXPECT_FLOAT_EQ(mpBehaviour->GetShake().GetIntensity(), 7.0f);
    EXPECT_FLOAT_EQ(mpBehaviour->GetShake().GetTimeLeft(), 0.1f);
    EXPECT_EQ(mpBehaviour->GetShakeClock(), 0.0f);
    mWorld.Frame(10);
    EXPECT_FALSE(mpBehaviour->IsShaking());
    // One more frame is run after the shake has ended, because it is an idle frame that has to
    // write the zeros. "ShakeQuadBloom" is 1 even then.
    mWorld.Frame();
    EXPECT_EQ(OverrideFloat(*mpSprite, "Intensity"), 0.0f);
    EXPECT_EQ(OverrideFloat(*mpSprite, "Time"), 0.0f);
    EXPECT_EQ(OverrideFloat(*mpSprite, "ShakeQuadBloom"), 1.0f);
}

TEST_F(IceEncasingTest, RendererShortOfSheetsKeepsItsSheetAndStillBreaks) {
    Build(2);
    // No frame runs between the hits, so the second and third land during a shake and still count.
    // With sheets 0 and 1 only, the first hit shows sheet 1 and the later ones ask for sheets 2
    // and 3, which are not there.
    for (int hit = 0; hit < 3; ++hit) Hit();
    EXPECT_EQ(mpSprite->GetCurrentSheet(), 1);
    EXPECT_TRUE(mpBehaviour->IsBroken());
}

TEST_F(IceEncasingTest, NeverTouchesItsObjectOrCollider) {
    Build();
    for (int hit = 0; hit < 3; ++hit) {
        Hit();
        mWorld.Frame(2);
    }
    const auto* box = mpIce->GetComponent<Quorvane::Convex>();
    EXPECT_TRUE(box->IsActive());
    // This is the box's own scale, which stays 1 although the block itself is scaled by 80. By now
    // the third hit has broken the block, so the broken state is covered too.
    EXPECT_FLOAT_EQ(box->GetScale()[0], 1.0f);
    EXPECT_TRUE(mpIce->IsActive());
    EXPECT_TRUE(mpSprite->IsActive());
    EXPECT_FLOAT_EQ(mpIce->GetTransform().GetGlobalPosition()[0], 100.0f);
}
