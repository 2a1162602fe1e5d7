// The tutorial through the engine loop (frames of 1/64 s), with the hero's
// "TutorialComplete" broadcasts sent straight to the scene: only the last action
// counts, each completed step flashes the glow and cross-fades the demonstration,
// hint and icon; an action done before its hint stood shown waits until the hint
// has been on screen two seconds; each hint names the keys of its move; after the seventh the fader starts and "ForestFinal.qscene" is
// asked for one frame after the fader is opaque, with the level's spawn stored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/interface/Fader.h"
#include "game/interface/TutorialManager.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "game/support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::SpriteRenderer;
using Quorvane::TutorialManager;
using QuorvaneTest::GameTestWorld;

namespace {

constexpr float kFrame = GameTestWorld::kFrameSeconds;
constexpr const char* kIcons[] = {"FirstIcon", "SecondIcon", "ThirdIcon", "FourthIcon",
                                  "FifthIcon", "SixthIcon",  "SeventhIcon"};

class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"ForestFinal.qscene"});
        mWorld.MakeHero(0.0f, 0.0f);
        GameObject& fader = mWorld.MakeObject("Fader");
        mpFadeSprite = &mWorld.AttachSprite(fader, 0.0f);
        mpFader = &mWorld.AttachBehaviour<Quorvane::Fader>(fader);
        mpFader->StartAwake = false;
        mWorld.AttachRecorder(fader);
        mpFaderObject = &fader;
        mpText = &mWorld.AttachText(mWorld.MakeObject("TutorialText"));
        mpGlow = &mWorld.AttachSprite(mWorld.MakeObject("GlowPart"), 0.0f);
        for (const char* name : kIcons) {
            GameObject& icon = mWorld.MakeObject(name);
            mWorld.AttachSprite(icon, 1.0f);
            mWorld.AttachSprite(mWorld.MakeObject("Key", &icon), 1.0f);
            icon.SetActive(false);
            maIcons.push_back(&icon);
        }
        mpDemoObject = &mWorld.MakeObject("Tutorial");
        mpDemo = &mWorld.AttachSprite(*mpDemoObject, 1.0f);
        mpDemoChild = &mWorld.MakeObject("Pointer", mpDemoObject);
        mpTutorial = &mWorld.AttachBehaviour<TutorialManager>(*mpDemoObject);
        mWorld.StartScene();
    }
    void Report(int action) { mWorld.Behaviours().SendMessageToAll("TutorialComplete", action); }
    float IconAlpha(int i) const { return maIcons[i]->GetComponent<SpriteRenderer>()->GetTint()[3]; }
    float IconChildAlpha(int i) const {
        return maIcons[i]->GetTransform().GetAllChild()[0]->GetOwner()->GetComponent<SpriteRenderer>()->GetTint()[3];
    }
    std::string Text() const { return mpText->GetText().c_str(); }
    // What the fader was told, without the broadcasts every object hears.
    std::vector<std::string> FaderLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : GameTestWorld::MessageLogFor(*mpFaderObject))
            if (line.rfind("TutorialComplete", 0) != 0) lines.push_back(line);
        return lines;
    }
    bool Requested() { return mWorld.RequestedScene() == "ForestFinal.qscene"; }
    // Completes the current step and runs its whole cross-fade.
    void Pass(int action) {
        Report(action);
        mWorld.Frame(1 + 64);
    }

    GameTestWorld mWorld;
    SpriteRenderer* mpFadeSprite = nullptr;
    Quorvane::Fader* mpFader = nullptr;
    GameObject* mpFaderObject = nullptr;
    Quorvane::TextRenderer* mpText = nullptr;
    SpriteRenderer* mpGlow = nullptr;
    std::vector<GameObject*> maIcons;
    GameObject* mpDemoObject = nullptr;
    GameObject* mpDemoChild = nullptr;
    SpriteRenderer* mpDemo = nullptr;
    TutorialManager* mpTutorial = nullptr;
};

} // namespace

TEST_F(TutorialManagerTest, StartsOnTheFirstStepWithItsHintAndIcon) {
    EXPECT_EQ(Text(), TutorialManager::GetHint(0));
    EXPECT_TRUE(maIcons[0]->IsActive());
    EXPECT_FALSE(maIcons[1]->IsActive());
    mWorld.Frame(10);
    EXPECT_EQ(mpTutorial->currentTutorial, 0);
}

TEST_F(TutorialManagerTest, OnlyTheLastActionCounts) {
    struct Case {
        std::vector<int> reports; // broadcast before one frame, in this order
        int step;                 // expected step once they are handled
    };
    const Case cases[] = {
        {{3}, 0},       // a jump before any attack: step 0 stays
        {{3, 1}, 1},    // attacking afterwards completes it
        {{1, 3}, 0},    // an attack reported, then forgotten behind a jump
    };
    for (const Case& c : cases) {
        mpTutorial->Init();
        for (int action : c.reports) Report(action);
        mWorld.Frame();
        EXPECT_EQ(mpTutorial->currentTutorial, c.step) << c.reports.size();
    }
}

TEST_F(TutorialManagerTest, TheFourthHitOfACombo) {
    Pass(1);
    ASSERT_EQ(mpTutorial->currentTutorial, 1);
    for (int hit = 0; hit < 3; ++hit) {
        Report(1);
        mWorld.Frame();
        EXPECT_EQ(mpTutorial->currentTutorial, 1) << hit;
    }
    Report(2);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 2);
}

TEST_F(TutorialManagerTest, ActionDuringATransitionCompletesTheNextStepOnceItsHintHasBeenRead) {
    Report(1);
    mWorld.Frame();
    ASSERT_EQ(mpTutorial->currentTutorial, 1);
    mWorld.Frame(10);
    Report(2); // during the cross-fade
    mWorld.Frame(54);
    EXPECT_EQ(mpTutorial->currentTutorial, 1);
    EXPECT_FLOAT_EQ(mpTutorial->mfIntervalDt, 0.0f);
    // The hint came after the action: it stands two seconds (128 frames) first.
    mWorld.Frame(127);
    EXPECT_EQ(mpTutorial->currentTutorial, 1);
    EXPECT_EQ(Text(), TutorialManager::GetHint(1));
    EXPECT_FLOAT_EQ(mpText->GetColor()[3], 1.0f);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 2);
    // Overtaken by a later action before the transition ends: not counted.
    mWorld.Frame(10);
    Report(3);
    mWorld.Frame();
    Report(6);
    mWorld.Frame(60);
    EXPECT_EQ(mpTutorial->currentTutorial, 2);
}

TEST_F(TutorialManagerTest, GlowAndCrossFadeAcrossATransition) {
    Report(1);
    mWorld.Frame();
    EXPECT_FLOAT_EQ(mpGlow->GetTint()[3], 1.0f);
    // r is the share of the second left: 1 - n/64 after n frames.
    struct Row {
        int frame;
        float glow, demo, text, icon0, icon1;
        bool icon0Active, icon1Active;
    };
    const auto r = [](int n) { return 1.0f - n * kFrame; };
    const Row rows[] = {
        {1, 7 * r(1) - 6, 2 * r(1) - 1, 2 * r(1) - 1, 2 * r(1) - 1, 1.0f, true, false},
        {9, 7 * r(9) - 6, 2 * r(9) - 1, 2 * r(9) - 1, 2 * r(9) - 1, 1.0f, true, false},
        {16, 7 * r(16) - 6, 0.5f, 0.5f, 0.5f, 1.0f, true, false},
        // a = 2/32 < 0.1: the finished step's icon is switched off
        {30, 7 * r(30) - 6, 2 * r(30) - 1, 2 * r(30) - 1, 2 * r(30) - 1, 1.0f, false, false},
        // the first half's last frame (r = 0.5) leaves the old icon at alpha 0
        {32, 7 * r(32) - 6, 0.0f, 0.0f, 0.0f, 1.0f, false, false},
        {33, 7 * r(33) - 6, 1 - 2 * r(33), 1 - 2 * r(33), 0.0f, 1 - 2 * r(33), false, true},
        {64, -6.0f, 1.0f, 1.0f, 0.0f, 1.0f, false, true},
    };
    const int base = mWorld.FrameCount();
    for (const Row& row : rows) {
        mWorld.Frame(base + row.frame - mWorld.FrameCount());
        EXPECT_NEAR(mpGlow->GetTint()[3], row.glow, 1e-5f) << row.frame;
        EXPECT_NEAR(mpDemo->GetTint()[3], row.demo, 1e-5f) << row.frame;
        EXPECT_NEAR(mpText->GetColor()[3], row.text, 1e-5f) << row.frame;
        EXPECT_NEAR(IconAlpha(0), row.icon0, 1e-5f) << row.frame;
        EXPECT_NEAR(IconChildAlpha(0), row.icon0, 1e-5f) << row.frame;
        if (row.icon1Active) {
            EXPECT_NEAR(IconChildAlpha(1), row.icon1, 1e-5f) << row.frame;
        }
        EXPECT_EQ(maIcons[0]->IsActive(), row.icon0Active) << row.frame;
        EXPECT_EQ(maIcons[1]->IsActive(), row.icon1Active) << row.frame;
        EXPECT_EQ(Text(), TutorialManager::GetHint(row.frame < 33 ? 0 : 1)) << row.frame;
    }
    EXPECT_FLOAT_EQ(mpTutorial->mfIntervalDt, 0.0f);
}

TEST_F(TutorialManagerTest, AllSevenStepsFadeOutAndLoadTheForestOneFrameAfterTheFaderIsOpaque) {
    for (int step = 0; step < 6; ++step) {
        Pass(step + 1);
        EXPECT_EQ(mpTutorial->currentTutorial, step + 1);
        EXPECT_EQ(Text(), TutorialManager::GetHint(step + 1));
        EXPECT_TRUE(maIcons[step + 1]->IsActive());
    }
    EXPECT_TRUE(FaderLog().empty());
    Report(7);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 7);
    EXPECT_EQ(FaderLog(), std::vector<std::string>{"StartFade()"});
    EXPECT_FALSE(mpDemo->IsActive());
    EXPECT_FALSE(mpDemoChild->IsActive());
    EXPECT_FALSE(mWorld.AppDataHas("SpawnPositionX"));
    // The default fader takes 0.5 s (32 frames) to reach alpha 1.
    const int opaque = mWorld.FramesUntil([&] { return mpFadeSprite->GetTint()[3] >= 1.0f; }, 100);
    EXPECT_EQ(opaque, 32);
    EXPECT_FALSE(Requested());
    mWorld.Frame();
    EXPECT_TRUE(Requested());
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), -1100.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), 410.0f);
}

TEST_F(TutorialManagerTest, ZeroTransitionTimeShowsTheNextStepAtOnce) {
    mpTutorial->mfDelayTutorialIntervals = 0.0f;
    Report(1);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 1);
    EXPECT_EQ(Text(), TutorialManager::GetHint(1));
    EXPECT_TRUE(maIcons[1]->IsActive());
    EXPECT_FLOAT_EQ(IconAlpha(1), 1.0f);
    EXPECT_FLOAT_EQ(mpDemo->GetTint()[3], 1.0f);
    EXPECT_TRUE(std::isfinite(mpGlow->GetTint()[3]));
    Report(2);
    mWorld.Frame();
    EXPECT_EQ(Text(), TutorialManager::GetHint(2));
}

TEST_F(TutorialManagerTest, FaderWithoutASpriteCountsAsOpaqueSoTheTutorialStillLeaves) {
    mpFadeSprite->DestroyComponent();
    mWorld.Frame();
    ASSERT_EQ(mpFaderObject->GetComponent<SpriteRenderer>(), nullptr);
    mpTutorial->mfDelayTutorialIntervals = 0.0f;
    for (int action = 1; action <= 7; ++action) {
        Report(action);
        mWorld.Frame();
    }
    ASSERT_EQ(mpTutorial->currentTutorial, 7);
    mWorld.Frame(2);
    EXPECT_TRUE(Requested());
}

TEST_F(TutorialManagerTest, WithoutTheHeroNothingRuns) {
    mWorld.Scenes().FindGameObject_cstr("CharacterController")->Destroy();
    mWorld.Frame();
    mpTutorial->Init();
    Report(1);
    mWorld.Frame(3);
    EXPECT_EQ(mpTutorial->currentTutorial, 0);
}

TEST(TutorialManagerHints, EachHintNamesTheKeysOfItsMove) {
    // The keys of Settings.quor's input block: Attack C, Jump Space, Skill Y Z,
    // Skill B X, Roll Ctrl, ChangeSkill Q.
    const char* keys[TutorialManager::kStepCount][2] = {{"C", "attack"},      {"C C C C", "combo"}, {"SPACE", "jump"},
                                                        {"Z or X", "skill"},  {"SPACE, then Z", "air skill"},
                                                        {"CTRL", "roll"},     {"Q", "skill set"}};
    for (int step = 0; step < TutorialManager::kStepCount; ++step) {
        const std::string hint = TutorialManager::GetHint(step);
        EXPECT_EQ(hint.rfind(std::string(keys[step][0]) + ":", 0), 0u) << hint;
        EXPECT_NE(hint.find(keys[step][1]), std::string::npos) << hint;
        // Short enough for the screen at the hint's size (60 units, 72 a letter).
        EXPECT_LE(hint.size(), 24u) << hint;
    }
    EXPECT_STREQ(TutorialManager::GetHint(7), "");
}

TEST_F(TutorialManagerTest, AnActionOnAShownHintCompletesItsStepAtOnce) {
    // The hint stood fully shown when the action came: no waiting.
    mWorld.Frame(3);
    Report(1);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 1);
    mWorld.Frame(64);
    Report(2);
    mWorld.Frame();
    EXPECT_EQ(mpTutorial->currentTutorial, 2);
}
