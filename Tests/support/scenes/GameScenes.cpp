#include "support/scenes/GameScenes.h"

namespace QuorvaneTest {

// One line per scene, in the order of play; each builder's author adds its line
// here (the blank lines keep the authors' lines apart).
const std::vector<GameScene>& GameSceneList() {
    static const std::vector<GameScene> sScenes = {
        {"SplashScreen", &BuildSceneSplashScreen, false, false},

        {"MainMenuFinal", &BuildSceneMainMenuFinal, false, false},

        {"IntroCutScene", &BuildSceneIntroCutScene, false, false},

        {"Tutorial", &BuildSceneTutorial, true, false},

        {"ForestFinal", &BuildSceneForestFinal, true, false},

        {"Town", &BuildSceneTown, true, false},

        {"Cave", &BuildSceneCave, true, false},

        {"ChargingArea", &BuildSceneChargingArea, true, true},

        {"ChargingAreaTwo", &BuildSceneChargingAreaTwo, true, true},

        {"BossFinal", &BuildSceneBossFinal, true, true},

        {"CastleFinal", &BuildSceneCastleFinal, true, false},

        {"BossBattle", &BuildSceneBossBattle, true, false},

        {"Ending", &BuildSceneEnding, false, false},
    };
    return sScenes;
}

} // namespace QuorvaneTest
