// Level exits through the engine loop: the hero walking into the exit's trigger
// loses its controls and the interface fader starts; the scene of the exit's level
// loads one frame after the exit reads the fader fully opaque, with the level's
// spawn position written first (or the stored one kept). Also: a second entry
// restarts the fade, other objects are ignored, and exits without a usable fader or
// with a level outside the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/Fader.h"
#include "game/level/ChangeLevel.h"
#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "game/support/GameTestWorld.h"

using Quorvane::ChangeLevel;
using Quorvane::Fader;
using Quorvane::GameObject;
using QuorvaneTest::GameTestWorld;

namespace {

// The index is the level ID: the table test expects level 4 to request kScenes[4], "Cave.qscene".
// Keep the order, and keep the length in step with the Range(0, 12) below.
const std::vector<std::string> kScenes = {"MainMenuFinal.qscene", "IntroCutScene.qscene",   "ForestFinal.qscene",
                                          "Town.qscene",          "Cave.qscene",            "ChargingArea.qscene",
                                          "ChargingAreaTwo.qscene", "Tutorial.qscene",      "BossBattle.qscene",
                                          "SplashScreen.qscene",  "BossFinal.qscene",       "CastleFinal.qscene"};

// Names how much of the fader chain Build creates. NoCamera leaves out everything, NoFaderChild
// makes only the camera, and NoSprite adds the Fader behaviour but nothing for it to tint.
enum class eFader { Full, NoCamera, NoFaderChild, NoSprite };

class ChangeLevelTest : public ::testing::Test {
protected:
    // The interface camera with its fader (as asked), the exit at the origin (a
    // 100 x 100 trigger), the hero 500 units away; stored spawn (1, 2); the scene
    // started.
    ChangeLevel& Build(int level, eFader fader = eFader::Full) {
        // The target scenes are written without objects, which is what lets SceneChanged recognise
        // a finished load.
        mWorld.WriteEmptyScenes(kScenes);
        // Known values must be stored before the exit acts, so that a level without a spawn of its
        // own can be seen to leave (1, 2) in place.
        StoreSpawn(1.0f, 2.0f);
        if (fader != eFader::NoCamera) {
            GameObject& camera = mWorld.MakeObject("UI Camera");
            if (fader != eFader::NoFaderChild) {
                GameObject& object = mWorld.MakeObject("Fader", &camera);
                if (fader == eFader::Full) mpFaderSprite = &mWorld.AttachSprite(object, 0.0f);
                mpFader = &mWorld.AttachBehaviour<Fader>(object);
                mpFader->StartAwake = false;
                mWorld.AttachRecorder(object);
                mpFaderObject = &object;
            }
        }
        GameObject& exit = mWorld.MakeObject("Exit");
        exit.GetTransform().SetScale(100.0f, 100.0f, 1.0f);
        mWorld.AttachBox(exit, true);
        ChangeLevel& change = mWorld.AttachBehaviour<ChangeLevel>(exit);
        // Set before StartScene, so the exit already has its level when the scene starts.
        change.mnNextLevelID = level;
        mpHero = &mWorld.MakeHero(500.0f, 0.0f);
        mWorld.StartScene();
        mWorld.Frame(2);
        return change;
    }
    // A gtest ASSERT needs a function returning void, so this cannot be inlined into Build, which
    // returns a reference. A failed ASSERT here leaves only this function; Build still carries on.
    void StoreSpawn(float x, float y) {
        Quorvane::DataSheet& sheet = *mWorld.System<Quorvane::DatabaseSystem>().GetAppDataSheet();
        ASSERT_TRUE(sheet.OpenSheet());
        sheet.SetElement<float>(OString("SpawnPositionX"), x);
        sheet.SetElement<float>(OString("SpawnPositionY"), y);
        sheet.CloseSheet(true);
    }
    // Walks the hero in; gives the frames until the trigger reported the entry.
    int Enter() {
        // Entry is detected by the hero's log growing, not by it being non-empty, so the helper
        // also works for a second entry. If no line arrives within 10 frames the result is not
        // positive, which is why callers assert that it is greater than 0.
        GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
        const size_t before = mWorld.HeroLog().maLines.size();
        return mWorld.FramesUntil([&] { return mWorld.HeroLog().maLines.size() > before; }, 10);
    }
    // Build always leaves at least the exit and the hero in the scene, so a count of zero means
    // that one of the empty scenes has replaced it. The tests read the object pointers and the
    // hero's log before that point.
    bool SceneChanged() { return mWorld.Scenes().GetCurrentScene().GetAllObjects().size() == 0; }

    GameTestWorld mWorld;
    GameObject* mpHero = nullptr;
    // The fader object and behaviour stay null for NoCamera and NoFaderChild, and the sprite is
    // set only for Full. Tests using another setup must not dereference them.
    GameObject* mpFaderObject = nullptr;
    Fader* mpFader = nullptr;
    Quorvane::SpriteRenderer* mpFaderSprite = nullptr;
};

class ChangeLevelTableTest : public ChangeLevelTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(ChangeLevelTableTest, LoadsItsSceneAndWritesItsSpawnOrKeepsTheStoredOne) {
    const int level = GetParam();
    Build(level);
    ASSERT_GT(Enter(), 0);
    EXPECT_EQ(mWorld.HeroLog().maLines, (std::vector<std::string>{"DisableControls(true)"}));
    // The limit of 100 frames leaves ample room for a fade of about 32 frames plus the load.
    ASSERT_GT(mWorld.FramesUntil([&] { return SceneChanged(); }, 100), 0);
    EXPECT_EQ(mWorld.RequestedScene(), kScenes[level]);

    // The expected spawn comes from the table itself, so this checks that the row is applied, for
    // example (20700, 2211) for level 8. The literal values are checked in a separate test.
    const ChangeLevel::Level& row = *ChangeLevel::GetLevel(level);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), row.mbWritesSpawn ? row.mfSpawnX : 1.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), row.mbWritesSpawn ? row.mfSpawnY : 2.0f);
}

INSTANTIATE_TEST_SUITE_P(ChangeLevel, ChangeLevelTableTest, ::testing::Range(0, 12));

TEST(ChangeLevelTable, HoldsTheTwelveLevelsAndTheirSpawns) {
    EXPECT_STREQ(ChangeLevel::GetLevel(8)->mpScene, "BossBattle.qscene");
    EXPECT_FLOAT_EQ(ChangeLevel::GetLevel(8)->mfSpawnX, 20700.0f);
    EXPECT_FLOAT_EQ(ChangeLevel::GetLevel(8)->mfSpawnY, 2211.0f);
    EXPECT_FLOAT_EQ(ChangeLevel::GetLevel(11)->mfSpawnY, -66.37f);
    int written = 0;
    // Each flag adds 0 or 1, so the sum is the number of levels that write a spawn; the other four
    // keep the stored one.
    for (int id = 0; id < ChangeLevel::kLevelCount; ++id) written += ChangeLevel::GetLevel(id)->mbWritesSpawn;
    EXPECT_EQ(written, 8);
    EXPECT_EQ(ChangeLevel::GetLevel(-1), nullptr);
    EXPECT_EQ(ChangeLevel::GetLevel(12), nullptr);
}

TEST_F(ChangeLevelTest, LoadsOneFrameAfterItReadsTheFaderOpaque) {
    ChangeLevel& change = Build(8);
    ASSERT_GT(Enter(), 0);
    EXPECT_EQ(mpFader->StartFadeOut, false);
    EXPECT_EQ(mWorld.MessageLogFor(*mpFaderObject), (std::vector<std::string>{"StartFade()"}));
    int frames = 0;
    float fBefore = 0.0f;
    // The alpha is sampled before each frame, so when the loop ends fBefore holds what was shown
    // before the frame that set mbOpaque. The cap of 100 keeps a fade that never finishes from
    // hanging the test.
    while (!change.mbOpaque && frames < 100) {
        fBefore = mpFaderSprite->GetTint()[3];
        mWorld.Frame();
        ++frames;
    }
    ASSERT_TRUE(change.mbOpaque);
    // The exit runs before the fader in a frame: it reads what the last frame showed.
    EXPECT_GE(fBefore, 1.0f);
    EXPECT_FALSE(SceneChanged());
    // About the fader's half second (32 frames) after the entry.
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 34);
    mWorld.Frame();
    EXPECT_TRUE(SceneChanged());
    EXPECT_EQ(mWorld.RequestedScene(), "BossBattle.qscene");
}

TEST_F(ChangeLevelTest, SecondEntryRestartsTheFadeAndTakesTheControlsAgain) {
    Build(2);
    ASSERT_GT(Enter(), 0);
    // Ten of about 32 frames put a steady fade near 10 / 32 = 0.31, clearly above the 0.1 checked
    // after the second entry. Only a restart can bring the alpha below that.
    mWorld.Frame(10);
    const float fMid = mpFaderSprite->GetTint()[3];
    EXPECT_GT(fMid, 0.2f);
    GameTestWorld::Place(*mpHero, 500.0f, 0.0f);
    // The hero has to be outside for some frames, so that its return counts as a new entry.
    mWorld.Frame(2);
    ASSERT_GT(Enter(), 0);
    EXPECT_LT(mpFaderSprite->GetTint()[3], 0.1f);
    EXPECT_EQ(mWorld.HeroLog().maLines,
              (std::vector<std::string>{"DisableControls(true)", "DisableControls(true)"}));
    EXPECT_EQ(mWorld.MessageLogFor(*mpFaderObject), (std::vector<std::string>{"StartFade()", "StartFade()"}));
}

TEST_F(ChangeLevelTest, IgnoresObjectsThatAreNotTheTaggedHero) {
    Build(3);
    // This object has the name without the tag and the next one the tag without the name, so a
    // check on either alone would fail the test.
    GameObject& other = mWorld.MakeObject("CharacterController", nullptr, 0.0f, 0.0f);
    other.GetTransform().SetScale(50.0f, 50.0f, 1.0f);
    mWorld.AttachBox(other, false);
    QuorvaneTest::GameMessageRecorder& untagged = mWorld.AttachRecorder(other);
    GameObject& named = mWorld.MakeObject("Goblin", nullptr, 0.0f, 0.0f);
    named.AddTag("Player");
    named.GetTransform().SetScale(50.0f, 50.0f, 1.0f);
    mWorld.AttachBox(named, false);
    QuorvaneTest::GameMessageRecorder& wrongName = mWorld.AttachRecorder(named);
    // Sixty frames outlast a whole fade and the load after it, so an exit wrongly set off would
    // show as a scene change.
    mWorld.Frame(60);
    EXPECT_TRUE(untagged.maLines.empty());
    EXPECT_TRUE(wrongName.maLines.empty());
    EXPECT_FALSE(SceneChanged());
}

class ChangeLevelWithoutFaderTest : public ChangeLevelTest, public ::testing::WithParamInterface<eFader> {};

TEST_P(ChangeLevelWithoutFaderTest, LoadsInTheFrameAfterTheEntryWithTheSpawnWritten) {
    Build(4, GetParam());
    // The entry is reported in a fixed step before the frame's Update.
    ASSERT_GT(Enter(), 0);
    EXPECT_EQ(mWorld.HeroLog().maLines, (std::vector<std::string>{"DisableControls(true)"}));
    EXPECT_FALSE(SceneChanged());
    // With no opaque fader to wait for, a single frame after the entry is enough.
    mWorld.Frame();
    EXPECT_TRUE(SceneChanged());
    EXPECT_EQ(mWorld.RequestedScene(), "Cave.qscene");
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionX"), -500.0f);
    EXPECT_FLOAT_EQ(mWorld.AppDataFloat("SpawnPositionY"), 400.0f);
}

// Full is left out because that setup waits for the fade.
INSTANTIATE_TEST_SUITE_P(ChangeLevel, ChangeLevelWithoutFaderTest,
                         ::testing::Values(eFader::NoCamera, eFader::NoFaderChild, eFader::NoSprite));

class ChangeLevelOutsideTest : public ChangeLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChangeLevelOutsideTest, LevelOutsideTheTableIsLoggedOnceAndLeavesTheHeroAlone) {
    Build(GetParam());
    // Enter is not used here, since it waits for a line in the hero's log that must never come.
    GameTestWorld::Place(*mpHero, 0.0f, 0.0f);
    mWorld.Frame(60);
    // One message in total, although the scene ran for over 60 frames and the hero stood in the
    // trigger.
    EXPECT_EQ(mWorld.CountLogs("ChangeLevel"), 1);
    EXPECT_TRUE(mWorld.HeroLog().maLines.empty());
    EXPECT_TRUE(mWorld.MessageLogFor(*mpFaderObject).empty());
    EXPECT_FLOAT_EQ(mpFaderSprite->GetTint()[3], 0.0f);
    EXPECT_FALSE(SceneChanged());
}

// 12 is the first ID past the table and -1 the last one before it; 1000 lies far outside.
INSTANTIATE_TEST_SUITE_P(ChangeLevel, ChangeLevelOutsideTest, ::testing::Values(12, -1, 1000));
