/*
 * Holds the ordered table that pairs each scene's name with its builder function and two flags,
 * and a writer that walks this table, runs each builder on a kit and saves the result under the
 * scene's name.
 */
#include "Content/GameScenes.h"

#include <cstdio>

#include "Content/SceneKit.h"

namespace QuorvaneTest {

// One line per scene, in the order of play; each builder's author adds its line
// here (the blank lines keep the authors' lines apart).
const std::vector<GameScene>& GameSceneList() {
    // Built once, on the first call; later calls return the same vector, so references to it stay
    // valid.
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

bool WriteGameScenes(const std::string& root) {
    bool ok = true;
    for (const GameScene& scene : GameSceneList()) {
        // A new kit for each pass, so a builder never receives the one an earlier scene filled.
        SceneKit kit(root);
        scene.mpBuild(kit);
        // With root "out", the Town entry gives "out/Resource/Town.qscene".
        const std::string path = root + "/Resource/" + scene.mpName + ".qscene";
        if (!kit.Save(path)) {
            std::fprintf(stderr, "error: could not write %s\n", path.c_str());
            // The loop goes on after a failure, so the remaining scenes are still written and each
            // failed path is reported.
            ok = false;
        }
    }
    return ok;
}

} // namespace QuorvaneTest
