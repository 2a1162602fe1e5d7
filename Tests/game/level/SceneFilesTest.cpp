// The committed scene files against their builders (Tests/support/scenes): each
// scene rebuilt gives the committed bytes, and each committed file loads alone
// from the repository's game data with no error line. With QUORVANE_WRITE_SCENES=1
// the builders write the files instead (scripts/write_scenes.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/Vector4.h"
#include "objects/Scene.h"
#include "support/TempDir.h"
#include "support/scenes/GameScenes.h"
#include "support/scenes/SceneKit.h"
#include "support/scenes/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

namespace fs = std::filesystem;

bool WriteMode() {
    const char* value = std::getenv("QUORVANE_WRITE_SCENES");
    return value && std::string(value) == "1";
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

fs::path CommittedPath(const GameScene& scene) {
    return fs::path(QUORVANE_SOURCE_DIR) / "Resource" / (std::string(scene.mpName) + ".qscene");
}

std::string Build(SceneKit& kit, const GameScene& scene, const fs::path& path) {
    scene.mpBuild(kit);
    EXPECT_EQ(kit.GetName(), scene.mpName) << "the builder began another scene";
    EXPECT_TRUE(kit.Save(path.string()));
    return ReadBytes(path);
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(ia, la));
        const bool hb = static_cast<bool>(std::getline(ib, lb));
        if (!ha && !hb) return "none";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ": committed \"" + la + "\", rebuilt \"" + lb + "\"";
    }
}

class SceneFiles : public ::testing::TestWithParam<GameScene> {};

TEST_P(SceneFiles, RebuildGivesTheCommittedBytes) {
    const GameScene& scene = GetParam();
    SceneKit kit(QUORVANE_SOURCE_DIR);
    if (WriteMode()) {
        const std::string bytes = Build(kit, scene, CommittedPath(scene));
        EXPECT_FALSE(bytes.empty());
        return;
    }
    TempDir dir;
    const std::string rebuilt = Build(kit, scene, dir.Path() / "Rebuilt.qscene");
    const std::string committed = ReadBytes(CommittedPath(scene));
    ASSERT_FALSE(committed.empty()) << CommittedPath(scene) << " is missing: run scripts/write_scenes.sh";
    EXPECT_TRUE(rebuilt == committed) << scene.mpName << ".qscene differs from its builder at "
                                      << FirstDifference(committed, rebuilt)
                                      << " (run scripts/write_scenes.sh and commit)";
    // Nothing of the build may depend on what ran before it in the process.
    const std::string again = Build(kit, scene, dir.Path() / "Again.qscene");
    EXPECT_TRUE(again == rebuilt) << "a second build differs at " << FirstDifference(rebuilt, again);
}

TEST_P(SceneFiles, CommittedFileLoadsAloneWithoutErrorLine) {
    const GameScene& scene = GetParam();
    std::vector<std::pair<std::string, float>> appData;
    if (scene.mbNeedsWormPoints) appData = {{"WormMaxHP", 300.0f}, {"WormCurHP", 300.0f}};
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, appData);
    world.Load(scene.mpName);
    // A second of play: the first frames of every behaviour, tree and component.
    world.Frames(50);
    EXPECT_EQ(world.Scenes().GetCurrentScene().GetName(), OString(scene.mpName));
    EXPECT_FALSE(world.Objects().empty());
    std::string errors;
    for (const std::string& line : SceneLoadWorld::ErrorLines()) errors += line;
    EXPECT_TRUE(SceneLoadWorld::ErrorLines().empty()) << errors;
}

// The kit's own pieces: a short level of ground, the common kit and an exit loads
// from the game's data with no error line, and the hero stands where it spawned.
TEST(SceneKitLevel, CommonKitLevelLoadsAndTheHeroStandsAtItsSpawn) {
    TempDir dir;
    const std::string path = (dir.Path() / "KitLevel.qscene").string();
    {
        SceneKit kit(QUORVANE_SOURCE_DIR);
        kit.Begin("KitLevel");
        kit.Ground("Ground", -1000.0f, 3000.0f, 0.0f);
        const CommonKitObjects made = CommonKit(kit, 0.0f, 100.0f);
        EXPECT_NE(made.mpFader, nullptr);
        Exit(kit, 3, 2800.0f, 150.0f, 100.0f, 300.0f);
        ASSERT_TRUE(kit.Save(path));
    }
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.LoadFile(path);
    world.Frames(100);
    std::string errors;
    for (const std::string& line : SceneLoadWorld::ErrorLines()) errors += line;
    EXPECT_TRUE(SceneLoadWorld::ErrorLines().empty()) << errors;
    Quorvane::GameObject* hero = world.Find("CharacterController");
    ASSERT_NE(hero, nullptr);
    const Math::Vector4 at = hero->GetTransform().GetGlobalPosition();
    EXPECT_NEAR(at[0], 0.0f, 5.0f);
    EXPECT_NEAR(at[1], 100.0f, 5.0f);
    for (const char* name : {"Main Camera", "CameraAI", "UI Camera", "Fader", "White_Fader", "PlayerUI", "PauseMenu",
                             "AiDirector", "LevelExit", "Health", "Combat Counter", "ResumeButton", "QuitNoBtn"})
        EXPECT_NE(world.Find(name), nullptr) << name;
    // The pause menu's parts wait switched off.
    for (const char* name : {"Menu", "Howtoplay", "Settings", "QuitBG"}) {
        Quorvane::GameObject* part = world.Find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_FALSE(part->IsActive()) << name;
    }
}

std::string SceneName(const ::testing::TestParamInfo<GameScene>& info) { return info.param.mpName; }

INSTANTIATE_TEST_SUITE_P(Game, SceneFiles, ::testing::ValuesIn(GameSceneList()), SceneName);

} // namespace
} // namespace QuorvaneTest
