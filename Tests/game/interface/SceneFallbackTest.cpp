// A scene the game asks for that cannot be run, with the game's fallback installed
// as the executable installs it: a level exit or a direct load whose scene is
// missing or cut short gives one line naming the file and then the main menu; when
// the main menu itself is missing or cut short, the game ends with status 1. The
// exit asks for its scene once, so a missing one is not reported every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/interface/Fader.h"
#include "game/interface/SceneFallback.h"
#include "game/level/ChangeLevel.h"
#include "game/support/GameTestWorld.h"
#include "objects/SceneSystem.h"
#include "runtime/EngineCore.h"

using Quorvane::ChangeLevel;
using Quorvane::Fader;
using Quorvane::GameObject;
using Quorvane::SceneFallback;
using QuorvaneTest::GameTestWorld;
using QuorvaneTest::GameTestWorldOptions;

namespace {

const std::vector<std::string> kScenes = {"MainMenuFinal.qscene", "IntroCutScene.qscene",   "ForestFinal.qscene",
                                          "Town.qscene",          "Cave.qscene",            "ChargingArea.qscene",
                                          "ChargingAreaTwo.qscene", "Tutorial.qscene",      "BossBattle.qscene",
                                          "SplashScreen.qscene",  "BossFinal.qscene",       "CastleFinal.qscene"};

std::string CutScene() {
    return GameTestWorldOptions::ReadFile(std::string(QUORVANE_SOURCE_DIR) +
                                          "/Tests/game/interface/data/scene-cut-after-object-list.qscene");
}

enum class eDamage { Missing, Cut };

struct Row {
    const char* mpName;
    int mnLevel;          // the exit's level; -1: the scene is loaded directly
    const char* mpScene;  // the scene that cannot be run
    eDamage meDamage;
    bool mbEnds;          // the game ends with status 1 (else: the main menu follows)
};

const Row kRows[] = {
    {"ExitToAMissingTown", 3, "Town.qscene", eDamage::Missing, false},
    {"ExitToATownCutAfterItsObjects", 3, "Town.qscene", eDamage::Cut, false},
    {"SplashCutAfterItsObjects", -1, "SplashScreen.qscene", eDamage::Cut, false},
    // The menu's Play asks for the introduction by name, as this row does.
    {"MenuPlayToAMissingIntroduction", -1, "IntroCutScene.qscene", eDamage::Missing, false},
    {"ExitToAMissingMainMenu", 0, "MainMenuFinal.qscene", eDamage::Missing, true},
    {"ExitToAMainMenuCutAfterItsObjects", 0, "MainMenuFinal.qscene", eDamage::Cut, true},
};

class SceneFallbackTest : public ::testing::TestWithParam<Row> {
protected:
    // Every scene of the table is an empty scene but the damaged one; the fallback
    // is installed; the exit (when there is one) has its fader and the hero.
    void Build(const Row& row) {
        std::vector<std::string> scenes;
        for (const std::string& scene : kScenes)
            if (scene != row.mpScene) scenes.push_back(scene);
        mWorld.WriteEmptyScenes(scenes);
        if (row.meDamage == eDamage::Cut) mWorld.WriteResource(row.mpScene, CutScene());
        SceneFallback::Install(mWorld.Scenes());
        if (row.mnLevel < 0) {
            mWorld.StartScene();
            return;
        }
        GameObject& camera = mWorld.MakeObject("UI Camera");
        GameObject& fader = mWorld.MakeObject("Fader", &camera);
        mWorld.AttachSprite(fader, 0.0f);
        mWorld.AttachBehaviour<Fader>(fader).StartAwake = false;
        GameObject& exit = mWorld.MakeObject("Exit");
        exit.GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(exit, true);
        mWorld.AttachBehaviour<ChangeLevel>(exit).mnNextLevelID = row.mnLevel;
        mpHero = &mWorld.MakeHero(500.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame(2);
    }
    int LinesNaming(const std::string& file) const {
        return static_cast<int>(std::count_if(mWorld.Logs().begin(), mWorld.Logs().end(), [&](const std::string& line) {
            return line.find(file) != std::string::npos;
        }));
    }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
};

} // namespace

TEST_P(SceneFallbackTest, OneLineNamingTheFileThenTheMainMenuOrAnEndWithStatusOne) {
    const Row& row = GetParam();
    Build(row);
    mWorld.Logs().clear();
    if (row.mnLevel < 0) {
        mWorld.Scenes().LoadScene(row.mpScene);
    } else {
        GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    }
    // The fade takes half a second; then the scene is asked for, and whatever it
    // leads to has run its course well within four seconds.
    mWorld.Frame(256);

    EXPECT_EQ(LinesNaming(row.mpScene), 1) << "one line for the file, not one a frame";
    const std::string why = row.meDamage == eDamage::Missing ? "resource folder" : "cut short";
    for (const std::string& line : mWorld.Logs())
        if (line.find(row.mpScene) != std::string::npos) {
            EXPECT_NE(line.find(why), std::string::npos) << line;
        }
    Quorvane::EngineCore& engine = mWorld.Engine();
    if (row.mbEnds) {
        EXPECT_TRUE(engine.GetQuitState());
        EXPECT_EQ(engine.GetExitStatus(), 1);
    } else {
        EXPECT_FALSE(engine.GetQuitState());
        EXPECT_EQ(engine.GetExitStatus(), 0);
        EXPECT_EQ(mWorld.RequestedScene(), "MainMenuFinal.qscene");
        EXPECT_EQ(std::string(mWorld.Scenes().GetCurrentSceneName().c_str()), "Empty");
    }
}

INSTANTIATE_TEST_SUITE_P(SceneFallback, SceneFallbackTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.mpName); });

TEST(SceneFallback, WithoutTheHandlerAMissingSceneLeavesTheRunningSceneInPlace) {
    GameTestWorld world;
    world.MakeObject("Stays");
    world.StartScene();
    world.Scenes().LoadScene("Town.qscene");
    world.Frame(3);
    EXPECT_NE(world.Scenes().FindGameObject_cstr("Stays"), nullptr);
    EXPECT_FALSE(world.Engine().GetQuitState());
}
