#include "game/support/SceneLoadWorld.h"

#include <cstdlib>

#include "behaviours/NeuralTreeComposite.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "runtime/LoggerSystem.h"

namespace QuorvaneTest {

using namespace Quorvane;

namespace {

// Each engine and each shuffle of a tree's random composite draws the next seed of
// a run that every world starts again.
uint32_t gnNextSeed = 7;
uint32_t NextSeed() { return gnNextSeed++; }

} // namespace

GameTestWorldOptions SceneLoadWorld::Options(const std::string& sourceDir) {
    GameTestWorldOptions options;
    options.mfFrameSeconds = 0.02f;
    options.mStrWorkingFolder = sourceDir;
    options.mStrSettings = GameTestWorldOptions::ReadFile(sourceDir + "/Settings.quor");
    // The logger's output carries no kind: with only the error kind enabled, every
    // line that arrives is an error line.
    options.mnLogKinds = eLogKind_Error;
    options.meTestBehaviours = GameTestWorldOptions::eTestBehaviours_None;
    options.mbGamepad = false;
    options.mbEmptySceneFile = false;
    return options;
}

SceneLoadWorld::SceneLoadWorld(const std::string& sourceDir,
                               const std::vector<std::pair<std::string, float>>& appDataFloats)
    : mpPreviousSeedSource(GameRandom::SetSeedSource(&NextSeed)),
      mpPreviousShuffleSource(NeuralTree::Composite::SetRandomSeedSource(&NextSeed)),
      mpWorld(std::make_unique<GameTestWorld>(Options(sourceDir))) {
    // QUORVANE_TEST_SEED starts the run elsewhere, to try a play another way.
    const char* seed = std::getenv("QUORVANE_TEST_SEED");
    gnNextSeed = seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 7u;
    if (mpPreviousSeedSource) GameRandom::SetSeedSource(mpPreviousSeedSource);
    if (!appDataFloats.empty())
        if (DataSheet* sheet = Engine().GetSystem<DatabaseSystem>()->GetAppDataSheet(); sheet && sheet->OpenSheet()) {
            for (const auto& [name, value] : appDataFloats) sheet->SetElement<float>(OString(name.c_str()), value);
            sheet->CloseSheet(true);
        }
}

SceneLoadWorld::~SceneLoadWorld() {
    mpWorld.reset();
    GameRandom::SetSeedSource(mpPreviousSeedSource);
    NeuralTree::Composite::SetRandomSeedSource(mpPreviousShuffleSource);
}

SceneSystem& SceneLoadWorld::Scenes() { return mpWorld->Scenes(); }

GameObject* SceneLoadWorld::Find(const char* name) { return Scenes().FindGameObject(OString(name)); }

std::vector<GameObject*> SceneLoadWorld::Objects() {
    std::vector<GameObject*> objects;
    for (GameObject& object : Scenes().GetCurrentScene().GetAllObjects()) objects.push_back(&object);
    return objects;
}

void SceneLoadWorld::Load(const std::string& name) {
    // By name, as the game asks: the file is found below the resource folder.
    Scenes().LoadScene((name + ".qscene").c_str());
    Frames(1);
}

void SceneLoadWorld::LoadFile(const std::string& path) {
    Scenes().LoadScene(path);
    Frames(1);
}

void SceneLoadWorld::Frames(int count) { mpWorld->Frame(count); }

void SceneLoadWorld::PressKey(uint16_t virtualKey) { mpWorld->PressKey(virtualKey); }
void SceneLoadWorld::ReleaseKey(uint16_t virtualKey) { mpWorld->ReleaseKey(virtualKey); }

std::string SceneLoadWorld::RequestedScene() { return mpWorld->RequestedScene(); }

float SceneLoadWorld::AppDataFloat(const char* name) { return mpWorld->AppDataFloat(name); }

} // namespace QuorvaneTest
