// The game's thirteen scenes, each built by its builder file Scene<Name>.cpp on a
// SceneKit and saved as "Resource/<Name>.qscene"; the list gives them in the
// order the game plays them. SceneFilesTest writes and checks the files from it,
// SceneContentCheckTest checks their rules.
#pragma once

#include <string>
#include <vector>

namespace QuorvaneTest {

class SceneKit;

void BuildSceneSplashScreen(SceneKit& kit);
void BuildSceneMainMenuFinal(SceneKit& kit);
void BuildSceneIntroCutScene(SceneKit& kit);
void BuildSceneTutorial(SceneKit& kit);
void BuildSceneForestFinal(SceneKit& kit);
void BuildSceneTown(SceneKit& kit);
void BuildSceneCave(SceneKit& kit);
void BuildSceneChargingArea(SceneKit& kit);
void BuildSceneChargingAreaTwo(SceneKit& kit);
void BuildSceneBossFinal(SceneKit& kit);
void BuildSceneCastleFinal(SceneKit& kit);
void BuildSceneBossBattle(SceneKit& kit);
void BuildSceneEnding(SceneKit& kit);

struct GameScene {
    // The scene's name: its file is "<name>.qscene".
    const char* mpName;
    void (*mpBuild)(SceneKit& kit);
    // A level the hero plays: it carries the common kit (SceneKit.h, CommonKit).
    bool mbPlayable;
    // Loaded alone it needs the worm's points in the application-data sheet
    // ("WormMaxHP", "WormCurHP"), as the cave leaves them.
    bool mbNeedsWormPoints;
};

// The scenes built so far, in the order of play.
const std::vector<GameScene>& GameSceneList();

// Builds every scene of the list and saves it as "<root>/Resource/<name>.qscene";
// false (with a line on standard error) when a file could not be written.
bool WriteGameScenes(const std::string& root);

} // namespace QuorvaneTest
