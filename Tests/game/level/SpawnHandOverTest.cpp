// The start position a level exit hands to the next scene, as the game loads the
// committed levels: with a per-user folder that cannot be written and an older
// sheet in it, the hero still starts the next level at the exit's spawn, and the
// failed save is one line; and a table of damaged sheets (a spawn that is not a
// number, one far beyond any level) whose values are refused with one line naming
// the file and key, the hero starting at the scene's own spawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Vector4.h"
#include "game/level/ChangeLevel.h"
#include "game/support/GameTestWorldOptions.h"
#include "game/support/SceneLoadWorld.h"
#include "objects/GameObject.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;
namespace fs = std::filesystem;

Math::Vector4 HeroAt(SceneLoadWorld& world) {
    GameObject* hero = world.Find("CharacterController");
    return hero ? hero->GetTransform().GetGlobalPosition() : Math::Vector4();
}

GameObject* ExitOf(SceneLoadWorld& world, int& level) {
    for (GameObject* object : world.Objects())
        for (Behaviour* behaviour : object->GetAllBehaviours())
            if (auto* exit = dynamic_cast<ChangeLevel*>(behaviour)) {
                level = exit->mnNextLevelID;
                return object;
            }
    return nullptr;
}

int LinesWith(const SceneLoadWorld& world, const std::string& a, const std::string& b = std::string()) {
    const std::vector<std::string>& lines = world.ErrorLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    }));
}

// The folder refuses new files to everyone: its permissions say so, and a folder
// in the place of the save's temporary file stops even a superuser's save.
void MakeUnwritable(const fs::path& folder) {
    fs::create_directory(folder / "AppdataSheet.qdata.tmp");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

} // namespace

TEST(SpawnHandOver, AnUnwritableUserFolderWithAnOlderSheetStillStartsTheHeroAtTheExitsSpawn) {
    // The older sheet holds a place in the boss battle, far from the town. (The
    // forest's exit leads to the town, where nothing else writes the sheet: the
    // cave's worm would fail a save of its own.)
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, {{"SpawnPositionX", 13150.0f}, {"SpawnPositionY", 1100.0f}});
    world.Load("ForestFinal");
    int level = -1;
    GameObject* exit = ExitOf(world, level);
    ASSERT_NE(exit, nullptr);
    const ChangeLevel::Level* row = ChangeLevel::GetLevel(level);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->mbWritesSpawn);
    const std::string next = fs::path(row->mpScene).stem().string();

    const fs::path user = world.World().Dir().Path() / "User";
    MakeUnwritable(user);
    const std::string before = GameTestWorldOptions::ReadFile((user / "AppdataSheet.qdata").string());

    const Math::Vector4 door = exit->GetTransform().GetGlobalPosition();
    GameObject* hero = world.Find("CharacterController");
    ASSERT_NE(hero, nullptr);
    GameTestWorld::Place(*hero, door[0], door[1]);
    const int frames = world.FramesUntil(
        [&] { return std::string(world.Scenes().GetCurrentSceneName().c_str()) == next; }, 200);
    fs::permissions(user, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_GT(frames, 0) << "the exit did not lead on to " << next;

    // The hero of the next level stands where the exit said, not at the old place.
    const Math::Vector4 at = HeroAt(world);
    EXPECT_FLOAT_EQ(at[0], row->mfSpawnX);
    EXPECT_FLOAT_EQ(at[1], row->mfSpawnY);
    // The save failed, once, on one line; the older sheet is as it was.
    EXPECT_EQ(LinesWith(world, "AppdataSheet.qdata"), 1) << [&] {
        std::string all;
        for (const std::string& line : world.ErrorLines()) all += line;
        return all;
    }();
    EXPECT_EQ(GameTestWorldOptions::ReadFile((user / "AppdataSheet.qdata").string()), before);
}

class DamagedSpawnSheetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedSpawnSheetTest, IsRefusedWithOneLineAndTheHeroStartsAtTheScenesOwnSpawn) {
    Math::Vector4 own;
    {
        SceneLoadWorld clean(QUORVANE_SOURCE_DIR);
        clean.Load("Town");
        own = HeroAt(clean);
    }
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    const fs::path sheet = world.World().Dir().Path() / "User" / "AppdataSheet.qdata";
    fs::copy_file(fs::path(QUORVANE_SOURCE_DIR) / "Tests/game/level/data" / GetParam(), sheet,
                  fs::copy_options::overwrite_existing);
    world.Load("Town");
    ASSERT_NE(world.Find("CharacterController"), nullptr);
    const Math::Vector4 at = HeroAt(world);
    EXPECT_TRUE(std::isfinite(at[0]) && std::isfinite(at[1]));
    EXPECT_FLOAT_EQ(at[0], own[0]);
    EXPECT_FLOAT_EQ(at[1], own[1]);
    EXPECT_EQ(LinesWith(world, "AppdataSheet.qdata", "SpawnPosition"), 1);
    EXPECT_EQ(LinesWith(world, "AppdataSheet.qdata"), 1);
}

INSTANTIATE_TEST_SUITE_P(SpawnHandOver, DamagedSpawnSheetTest,
                         ::testing::Values("appdata-nan-spawn.qdata", "appdata-huge-spawn.qdata"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("nan") != std::string::npos ? std::string("NotANumber")
                                                                                            : std::string("FarBeyond");
                         });

} // namespace QuorvaneTest
