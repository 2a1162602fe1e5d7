// The committed scene files against their builders (Content/): each
// scene rebuilt gives the committed bytes, and each committed file loads alone
// from the repository's game data with no error line; the interface scenes are
// played through their own flow. scripts/write_scenes.sh writes the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Vector4.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/VideoRenderer.h"
#include "objects/Scene.h"
#include "runtime/TimeSystem.h"
#include "support/TempDir.h"
#include "Content/GameScenes.h"
#include "Content/SceneKit.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

namespace fs = std::filesystem;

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
    for (const std::string& line : world.ErrorLines()) errors += line;
    EXPECT_TRUE(world.ErrorLines().empty()) << errors;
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
        Exit(kit, 3, 800.0f, 150.0f, 100.0f, 300.0f);
        ASSERT_TRUE(kit.Save(path));
    }
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.LoadFile(path);
    world.Frames(100);
    std::string errors;
    for (const std::string& line : world.ErrorLines()) errors += line;
    EXPECT_TRUE(world.ErrorLines().empty()) << errors;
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
    // "Pause" opens the menu and stops the game's time; "Pause" again closes it.
    world.PressKey(27);
    world.Frames(1);
    world.ReleaseKey(27);
    world.Frames(2);
    EXPECT_TRUE(world.Find("Menu")->IsActive());
    EXPECT_TRUE(world.Find("ResumeButton")->IsActive());
    EXPECT_EQ(world.Engine().GetSystem<Quorvane::TimeSystem>()->GetTimeScale(), 0.0f);
    world.PressKey(27);
    world.Frames(1);
    world.ReleaseKey(27);
    world.Frames(2);
    EXPECT_FALSE(world.Find("Menu")->IsActive());
    EXPECT_EQ(world.Engine().GetSystem<Quorvane::TimeSystem>()->GetTimeScale(), 1.0f);
    // Walking right into the exit fades to black and goes to level 3, the town,
    // with its spawn written.
    world.PressKey(39);
    const auto asked = [&] {
        if (world.RequestedScene() == "Town.qscene") return true;
        for (const std::string& line : world.ErrorLines())
            if (line.find("\"Town.qscene\"") != std::string::npos) return true;
        return false;
    };
    EXPECT_GT(world.FramesUntil(asked, 500), 0);
    EXPECT_EQ(world.AppDataFloat("SpawnPositionX"), -5217.0f);
}

// ---- the interface scenes do what their behaviours are there for ----------------

constexpr uint16_t kKeyEnter = 13;  // "Select"
constexpr uint16_t kKeyEscape = 27; // "Back", "Pause"
constexpr uint16_t kKeySpace = 32;  // "Jump"
constexpr uint16_t kKeyDown = 40;   // "Vertical", negative
constexpr int kFramesPerSecond = 50;

float Alpha(SceneLoadWorld& world, const char* name) {
    Quorvane::GameObject* object = world.Find(name);
    const Quorvane::SpriteRenderer* sprite = object ? object->GetComponent<Quorvane::SpriteRenderer>() : nullptr;
    return sprite ? sprite->GetTintPerc() : -1.0f;
}

void Tap(SceneLoadWorld& world, uint16_t key) {
    world.PressKey(key);
    world.Frames(1);
    world.ReleaseKey(key);
}

// The scene a behaviour asked for: changed to, or named by the one error line of
// a scene not in this tree yet.
bool Asked(SceneLoadWorld& world, const std::string& file) {
    if (world.RequestedScene() == file) return true;
    for (const std::string& line : world.ErrorLines())
        if (line.find("\"" + file + "\"") != std::string::npos) return true;
    return false;
}

TEST(InterfaceScenes, SplashShowsLogoEngineSplashAndTitleThenLeavesOnAButton) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("SplashScreen");
    world.Frames(kFramesPerSecond * 2);
    EXPECT_FLOAT_EQ(Alpha(world, "TrellanLogo"), 1.0f);
    world.Frames(kFramesPerSecond * 8); // 10 s
    EXPECT_FLOAT_EQ(Alpha(world, "TrellanLogo"), 0.0f);
    EXPECT_TRUE(world.Find("EngineSplash")->IsActive());
    EXPECT_GT(Alpha(world, "EngineSplash"), 0.5f);
    EXPECT_EQ(world.AppDataFloat("SpawnPositionX"), -1300.0f);
    world.Frames(kFramesPerSecond * 4); // 14 s
    EXPECT_TRUE(world.Find("SplashScreen")->IsActive());
    const auto* video = world.Find("SplashScreen")->GetComponent<Quorvane::VideoRenderer>();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_LT(Alpha(world, "Black"), 0.1f);
    Tap(world, kKeyEnter);
    EXPECT_EQ(world.RequestedScene(), "MainMenuFinal.qscene");
    world.Frames(1);
    EXPECT_EQ(world.Scenes().GetCurrentScene().GetName(), OString("MainMenuFinal"));
    EXPECT_TRUE(world.ErrorLines().empty());
}

TEST(InterfaceScenes, MainMenuOpensAndClosesSettingsThenPlayLoadsTheIntroduction) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("MainMenuFinal");
    world.Frames(kFramesPerSecond + 5);
    EXPECT_FLOAT_EQ(Alpha(world, "BlackScreen"), 0.0f);
    Tap(world, kKeyDown);
    const float selectorY = world.Find("Selector")->GetTransform().GetGlobalPosition()[1];
    EXPECT_EQ(selectorY, world.Find("Settings_Button")->GetTransform().GetGlobalPosition()[1]);
    Tap(world, kKeyEnter);
    // The panel's fader takes it from transparent to opaque; the screen then runs.
    EXPECT_GT(world.FramesUntil([&] { return Alpha(world, "Settings") >= 0.8f; }, kFramesPerSecond), 0);
    EXPECT_TRUE(world.Find("Settings")->IsActive());
    world.Frames(5);
    Tap(world, kKeyEscape);
    EXPECT_GT(world.FramesUntil([&] { return !world.Find("Settings")->IsActive(); }, kFramesPerSecond), 0);
    world.Frames(2);
    Tap(world, 38); // up, back to Play
    Tap(world, kKeyEnter);
    EXPECT_GT(world.FramesUntil([&] { return Asked(world, "IntroCutScene.qscene"); }, 10), 0);
}

TEST(InterfaceScenes, QuitInTheMainMenuEndsTheProgram) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("MainMenuFinal");
    world.Frames(5);
    Tap(world, 38); // up from Play wraps to Quit
    world.Frames(1);
    EXPECT_EQ(world.Find("Selector")->GetTransform().GetGlobalPosition()[1],
              world.Find("Quit_Button")->GetTransform().GetGlobalPosition()[1]);
    Tap(world, kKeyEnter);
    EXPECT_GT(world.FramesUntil([&] { return world.Engine().GetQuitState(); }, 10), 0);
}

TEST(InterfaceScenes, HoldingJumpSkipsTheIntroductionToTheTutorialWithItsSpawn) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("IntroCutScene");
    world.Frames(10);
    const auto* video = world.Find("IntroController")->GetComponent<Quorvane::VideoRenderer>();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsPlaying());
    world.PressKey(kKeySpace);
    world.Frames(kFramesPerSecond + 10);
    world.ReleaseKey(kKeySpace);
    // 1 s of frame, then half a second of transition.
    EXPECT_GT(world.FramesUntil([&] { return Asked(world, "Tutorial.qscene"); }, kFramesPerSecond * 3), 0);
    EXPECT_EQ(world.AppDataFloat("SpawnPositionX"), 2500.0f);
    EXPECT_EQ(world.AppDataFloat("SpawnPositionY"), -1615.0f);
}

TEST(InterfaceScenes, EndingWritesItsThreeLinesAfterTheVideoAndReturnsToTheMenu) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("Ending");
    const auto* video = world.Find("EndingController")->GetComponent<Quorvane::VideoRenderer>();
    ASSERT_NE(video, nullptr);
    EXPECT_GT(world.FramesUntil([&] { return video->IsDone(); }, kFramesPerSecond * 60), 0);
    // 1 + 0.5 + 1.5 s, then 4.5 s of writing.
    world.Frames(kFramesPerSecond * 8);
    // The last frame of the fade may pass 1 (the fade writes what it computes).
    EXPECT_GE(Alpha(world, "EndGameBGImage"), 1.0f);
    const auto text = [&](const char* name) {
        return std::string(world.Find(name)->GetComponent<Quorvane::TextRenderer>()->GetText().c_str());
    };
    EXPECT_EQ(text("EndGameText"), "You have reached the end of the demo.");
    EXPECT_EQ(text("EndGameText2"), "Thank you for playing!");
    EXPECT_EQ(text("EndGameText3"), "We hoped you enjoyed it!");
    EXPECT_GT(world.FramesUntil([&] { return Asked(world, "MainMenuFinal.qscene"); }, kFramesPerSecond * 3), 0);
    EXPECT_TRUE(world.ErrorLines().empty());
}

std::string SceneName(const ::testing::TestParamInfo<GameScene>& info) { return info.param.mpName; }

INSTANTIATE_TEST_SUITE_P(Game, SceneFiles, ::testing::ValuesIn(GameSceneList()), SceneName);

} // namespace
} // namespace QuorvaneTest
