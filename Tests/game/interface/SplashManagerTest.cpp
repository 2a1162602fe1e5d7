// The opening through the engine loop with the fake clock (frames of 1/64 s): the
// logo fades out at 8 s and the spawn position is written, the engine splash is
// switched on and faded in at 9.2 s and out at 11 s, the title video starts with the
// "Black" fade at 13 s; buttons count from 11 s on, each of the nine leaving for the
// main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/SplashManager.h"
#include "graphics/VideoRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/InputManager.h"
#include "game/support/GameTestWorld.h"

using Quorvane::GameObject;
using Quorvane::SplashManager;
using QuorvaneTest::GameTestWorld;

namespace {

constexpr int kPerSecond = 64;

class SplashManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWorld.WriteEmptyScenes({"MainMenuFinal.qscene"});
        mpLogo = &MakeRecorded("TrellanLogo");
        mpEngineSplash = &MakeRecorded("EngineSplash");
        mpEngineSplash->SetActive(false);
        mpTitle = &MakeRecorded("SplashScreen");
        mpVideo = &mWorld.Attach<Quorvane::VideoRenderer>(*mpTitle);
        mpTitle->SetActive(false);
        mpBlack = &MakeRecorded("Black");
        mpSplash = &mWorld.AttachBehaviour<SplashManager>(mWorld.MakeObject("Splash"));
    }
    GameObject& MakeRecorded(const char* name) {
        GameObject& object = mWorld.MakeObject(name);
        mWorld.AttachRecorder(object);
        return object;
    }
    static std::vector<std::string> Log(const GameObject& object) { return GameTestWorld::MessageLogFor(object); }
    // Runs to the frame (counted from the scene start).
    void RunTo(int frame) { mWorld.Frame(frame - mWorld.FrameCount()); }
    bool Left() { return mWorld.CurrentScene().GetAllObjects().size() == 0; }

    GameTestWorld mWorld;
    GameObject* mpLogo = nullptr;
    GameObject* mpEngineSplash = nullptr;
    GameObject* mpTitle = nullptr;
    GameObject* mpBlack = nullptr;
    Quorvane::VideoRenderer* mpVideo = nullptr;
    SplashManager* mpSplash = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(SplashManagerTest, RunsTheOpeningAtItsMarksAndWritesTheSpawnAtTheLogoEnd) {
    mWorld.StartScene();
    RunTo(8 * kPerSecond - 1);
    EXPECT_TRUE(Log(*mpLogo).empty());
    EXPECT_FALSE(mWorld.AppDataHas("SpawnPositionX"));
    RunTo(8 * kPerSecond);
    EXPECT_EQ(Log(*mpLogo), Lines{"StartFadeReverse()"});
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), -1300.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), 370.0f);

    // 1.2 s into the 3 s engine splash: the first frame below 1.8 s left (77 frames).
    RunTo(8 * kPerSecond + 76);
    EXPECT_FALSE(mpEngineSplash->IsActive());
    RunTo(8 * kPerSecond + 77);
    EXPECT_TRUE(mpEngineSplash->IsActive());
    EXPECT_EQ(Log(*mpEngineSplash), Lines{"StartFade()"});

    RunTo(11 * kPerSecond - 1);
    EXPECT_EQ(Log(*mpEngineSplash), Lines{"StartFade()"});
    RunTo(11 * kPerSecond);
    EXPECT_EQ(Log(*mpEngineSplash), (Lines{"StartFade()", "StartFadeReverse()"}));

    RunTo(13 * kPerSecond - 1);
    EXPECT_FALSE(mpTitle->IsActive());
    EXPECT_TRUE(Log(*mpBlack).empty());
    RunTo(13 * kPerSecond);
    EXPECT_TRUE(mpTitle->IsActive());
    EXPECT_EQ(mpVideo->GetState(), Quorvane::VideoRenderer::eState_Playing);
    EXPECT_EQ(Log(*mpBlack), Lines{"StartFade()"});
    // Nothing leaves without a button: the video is never watched for its end.
    RunTo(20 * kPerSecond);
    EXPECT_FALSE(Left());
    EXPECT_EQ(Log(*mpLogo), Lines{"StartFadeReverse()"});
}

TEST_F(SplashManagerTest, ButtonsBeforeTheEndOfTheEngineSplashAreIgnored) {
    mWorld.StartScene();
    for (int frame : {10, 8 * kPerSecond + 1, 11 * kPerSecond - 2}) {
        RunTo(frame - 1);
        mWorld.TapKey(Quorvane::eVirtualKey_Enter);
        mWorld.Frame();
        EXPECT_FALSE(Left()) << frame;
    }
    RunTo(11 * kPerSecond - 1);
    mWorld.TapKey(Quorvane::eVirtualKey_Enter);
    mWorld.Frame();
    EXPECT_TRUE(Left());
    EXPECT_EQ(mWorld.RequestedScene(), "MainMenuFinal.qscene");
}

TEST_F(SplashManagerTest, StoredTimeOfZeroEndsTheLogoInTheFirstFrame) {
    mpSplash->Time = 0.0f;
    mWorld.StartScene();
    mWorld.Frame();
    EXPECT_EQ(Log(*mpLogo), Lines{"StartFadeReverse()"});
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), -1300.0f);
}

TEST_F(SplashManagerTest, SpawnIsStoredAsFloatsWhateverItWasBefore) {
    Quorvane::DataSheet& sheet = *mWorld.System<Quorvane::DatabaseSystem>().GetAppDataSheet();
    ASSERT_TRUE(sheet.OpenSheet());
    sheet.SetElement<int>(OString("SpawnPositionX"), 7);
    sheet.CloseSheet(true);
    mpSplash->Time = 0.0f;
    mWorld.StartScene();
    mWorld.Frame();
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), -1300.0f);
    ASSERT_TRUE(sheet.OpenSheet());
    EXPECT_FLOAT_EQ(sheet.GetElement<float>(OString("SpawnPositionX")), -1300.0f);
    EXPECT_EQ(sheet.GetAllElements().size(), 2u);
    sheet.CloseSheet(false);
}

class SplashButtonTest : public SplashManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SplashButtonTest, EachButtonLeavesForTheMainMenu) {
    // Every binding on a key of its own, so that only the named one goes down.
    const char* names[] = {"Pause", "Select", "ChangeSkill", "Attack", "Jump", "Skill Y", "Skill B", "Back", "Roll"};
    Quorvane::InputManager& input = mWorld.System<Quorvane::InputManager>();
    uint16_t key = 0;
    for (int i = 0; i < 9; ++i) {
        const auto button = static_cast<eButton>(KEYBOARD_A + i);
        input.MapButton(names[i], button, NONE, NONE, NONE);
        if (std::string(names[i]) == GetParam()) key = static_cast<uint16_t>('A' + i);
    }
    mpSplash->Time = 0.0f;
    mWorld.StartScene();
    RunTo(3 * kPerSecond);
    EXPECT_FALSE(Left());
    mWorld.TapKey(key);
    mWorld.Frame();
    EXPECT_TRUE(Left());
    EXPECT_EQ(mWorld.RequestedScene(), "MainMenuFinal.qscene");
}

INSTANTIATE_TEST_SUITE_P(SplashManager, SplashButtonTest,
                         ::testing::Values("Pause", "Select", "ChangeSkill", "Attack", "Jump", "Skill Y", "Skill B",
                                           "Back", "Roll"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });
