// The replay driver and its script reader. The reader: what each command line
// becomes, and one clear error per line it cannot read. The driver: on the game's
// engine (fake platform, fixed frames), keys reach the input manager through the
// platform's key state in the frames the script says, waits and scene waits end
// when they should, checks of the application-data sheet and of positions pass
// and fail on their tolerances, the damage hook reaches the object, and every
// failure ends the run with one error-kind line and a failure status. The verbs the
// levels' fights are played with: a seed gives the same random numbers twice,
// "reach" and "reachy" end when the hero passes the line and fail in time, "alive"
// counts the living, and "fight" beats a goblin with the real hero's own hits (or
// fails naming it when it cannot be reached).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/AiController.h"
#include "game/GameRandom.h"
#include "game/ReplayDriver.h"
#include "game/ReplayScript.h"
#include "game/enemies/PrimativeEnemy.h"
#include "game/player/CharacterController.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "game/support/GameTestWorld.h"
#include "game/support/GoblinTestScenes.h"
#include "game/support/HeroEngine.h"
#include "game/support/HeroLevel.h"

using namespace Quorvane;
using QuorvaneTest::GameTestWorld;
using eKind = ReplayCommand::eKind;

namespace {

// Parses short script texts and compares the resulting commands, then plays such scripts on an
// in-process engine and compares the driver's frame count, its exit status and the log lines it
// caused. A driver test builds a world, lets Start parse the text with that engine's key names and
// attach the driver, and then runs frames one by one, often changing the world between two of
// them. The log goes into one static list shared by both fixtures, so each clears it before its
// scripts run. In both, the driver is destroyed before the engine it was given.
const InputManager::KeyNameMap& KeyNames() {
    // The manager lives until the program ends, so a reference into it stays valid after the call,
    // and the reader's tests need no engine.
    static InputManager input;
    return input.GetKeyNames();
}

ReplayScript Read(const std::string& text) { return ReplayScript::Parse(text, KeyNames()); }

TEST(ReplayScript, ReadsEveryCommandWithItsOperandsAndDefaults) {
    const ReplayScript script = Read("# a comment line\n"
                                     "\n"
                                     "press F1 KEYBOARD_F2 0x20   # three ways to name a key\n"
                                     "release 39\n"
                                     "wait 11s\n"
                                     "wait 7\n"
                                     "scene Tutorial\n"
                                     "scene \"Boss Final\" 0.5s\n"
                                     "shot ForestFinal\n"
                                     "sheet SpawnPositionX -1300\n"
                                     "sheet WormCurHP 40 2.5\n"
                                     "position \"Main Camera\" 12.5 -3\n"
                                     "position CharacterController 1 2 60\n"
                                     "damage WormBody 1e3\n"
                                     "waitquit\n"
                                     "waitquit 90\n"
                                     "quit\n");
    ASSERT_TRUE(script.IsValid()) << script.GetErrors()[0];
    const std::vector<ReplayCommand>& c = script.GetCommands();
    ASSERT_EQ(c.size(), 15u);
    EXPECT_EQ(c[0].meKind, eKind::Press);
    EXPECT_EQ(c[0].mnLine, 3u);
    // The stored text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(c[0].mStrText, "press F1 KEYBOARD_F2 0x20");
    // A key's short name, its full name and its hexadecimal code all end as plain key codes, here
    // 112, 113 and 32.
    EXPECT_EQ(c[0].maKeys, (std::vector<uint16_t>{112, 113, 32}));
    EXPECT_EQ(c[1].meKind, eKind::Release);
    // A decimal code works as well, so 39 is the key that the driver tests call RIGHT.
    EXPECT_EQ(c[1].maKeys, std::vector<uint16_t>{39});
    // Seconds are turned into frames at 60 a second, so 11s is 660 and the 0.5s below is 30. A
    // bare number such as 7 is already a frame count.
    EXPECT_EQ(c[2].mnFrames, 660u);
    EXPECT_EQ(c[3].mnFrames, 7u);
    EXPECT_EQ(c[4].meKind, eKind::Scene);
    EXPECT_EQ(c[4].mStrName, "Tutorial");
    EXPECT_EQ(c[4].mnFrames, ReplayScript::kDefaultTimeoutFrames);
    EXPECT_EQ(c[5].mStrName, "Boss Final");
    EXPECT_EQ(c[5].mnFrames, 30u);
    EXPECT_EQ(c[6].meKind, eKind::Shot);
    EXPECT_EQ(c[6].mStrName, "ForestFinal");
    EXPECT_EQ(c[7].meKind, eKind::Sheet);
    EXPECT_FLOAT_EQ(c[7].mfX, -1300.0f);
    EXPECT_FLOAT_EQ(c[7].mfTolerance, ReplayScript::kDefaultSheetTolerance);
    // The tolerance is an optional last operand; the line before leaves it out and gets the
    // default, which differs between sheet and position checks by having a constant of its own for
    // each.
    EXPECT_FLOAT_EQ(c[8].mfTolerance, 2.5f);
    EXPECT_EQ(c[9].meKind, eKind::Position);
    EXPECT_EQ(c[9].mStrName, "Main Camera");
    EXPECT_FLOAT_EQ(c[9].mfX, 12.5f);
    EXPECT_FLOAT_EQ(c[9].mfY, -3.0f);
    EXPECT_FLOAT_EQ(c[9].mfTolerance, ReplayScript::kDefaultPositionTolerance);
    EXPECT_FLOAT_EQ(c[10].mfTolerance, 60.0f);
    EXPECT_EQ(c[11].meKind, eKind::Damage);
    EXPECT_FLOAT_EQ(c[11].mfX, 1000.0f);
    EXPECT_EQ(c[12].meKind, eKind::WaitQuit);
    EXPECT_EQ(c[12].mnFrames, ReplayScript::kDefaultTimeoutFrames);
    EXPECT_EQ(c[13].mnFrames, 90u);
    EXPECT_EQ(c[14].meKind, eKind::Quit);
}

TEST(ReplayScript, ReadsTheSeedTheReachesTheFightAndTheCountOfTheLiving) {
    const ReplayScript script = Read("seed 42\n"
                                     "seed 4294967295\n"
                                     "reach 1200\n"
                                     "reach -35.5 4s\n"
                                     "reachy -1615 90\n"
                                     "fight Goblin\n"
                                     "fight \"Ice Goblin\" 12s\n"
                                     "alive Goblin 0\n"
                                     "alive Bat 3\n");
    ASSERT_TRUE(script.IsValid()) << script.GetErrors()[0];
    const std::vector<ReplayCommand>& c = script.GetCommands();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].meKind, eKind::Seed);
    EXPECT_EQ(c[0].mnSeed, 42u);
    // The largest seed that fits 32 bits. One more, 4294967296, is in the table of refused lines
    // below.
    EXPECT_EQ(c[1].mnSeed, 4294967295u);
    EXPECT_EQ(c[2].meKind, eKind::Reach);
    EXPECT_FLOAT_EQ(c[2].mfX, 1200.0f);
    EXPECT_EQ(c[2].mnFrames, ReplayScript::kDefaultTimeoutFrames);
    EXPECT_FLOAT_EQ(c[3].mfX, -35.5f);
    EXPECT_EQ(c[3].mnFrames, 240u);
    EXPECT_EQ(c[4].meKind, eKind::ReachY);
    // reachy stores its line in mfY, where reach uses mfX.
    EXPECT_FLOAT_EQ(c[4].mfY, -1615.0f);
    EXPECT_EQ(c[4].mnFrames, 90u);
    EXPECT_EQ(c[5].meKind, eKind::Fight);
    EXPECT_EQ(c[5].mStrName, "Goblin");
    EXPECT_EQ(c[5].mnFrames, ReplayScript::kDefaultTimeoutFrames);
    EXPECT_EQ(c[6].mStrName, "Ice Goblin");
    EXPECT_EQ(c[6].mnFrames, 720u);
    EXPECT_EQ(c[7].meKind, eKind::Alive);
    EXPECT_EQ(c[7].mStrName, "Goblin");
    // Zero is a valid count: it is how a script states that nobody of that name is left.
    EXPECT_EQ(c[7].mnCount, 0u);
    EXPECT_EQ(c[8].mnCount, 3u);
}

TEST(ReplayScript, ATapIsAPressAWaitAndAReleaseOfTheSameLine) {
    const ReplayScript script = Read("tap ENTER\ntap SPACEBAR 1s\n");
    ASSERT_TRUE(script.IsValid());
    const std::vector<ReplayCommand>& c = script.GetCommands();
    // There is no tap command after reading. Each of the two lines becomes three commands that
    // carry its line number, so an error in the middle of a tap can still name the line it came
    // from.
    ASSERT_EQ(c.size(), 6u);
    const eKind kinds[] = {eKind::Press, eKind::Wait, eKind::Release};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c[i].meKind, kinds[i % 3]) << i;
        EXPECT_EQ(c[i].mnLine, i < 3 ? 1u : 2u) << i;
    }
    EXPECT_EQ(c[0].maKeys, std::vector<uint16_t>{13});
    EXPECT_EQ(c[1].mnFrames, ReplayScript::kDefaultTapFrames);
    EXPECT_EQ(c[2].maKeys, std::vector<uint16_t>{13});
    // An explicit time replaces the default hold: 1s is 60 frames between the press and the
    // release.
    EXPECT_EQ(c[4].mnFrames, 60u);
}

TEST(ReplayScript, EachLineItCannotReadGivesOneErrorNamingTheLine) {
    struct Case {
        const char* mpLine;
        const char* mpWhy;
    };
    // Each row pairs a line with a fragment of the message expected for it. Some rows sit at an
    // edge: key codes 0 and 256 are both refused, a tap has to hold for at least one frame, and a
    // frame count has to be whole, so "2.5" fails although "0.5s" is read elsewhere. Names for
    // shot and load must be plain, so "../" is refused.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"press", "needs at least one key"},
        {"press XBUTTON_A", "\"XBUTTON_A\" is not a key"},
        {"press 256", "\"256\" is not a key"},
        {"press 0", "\"0\" is not a key"},
        {"press SPACE", "\"SPACE\" is not a key"},
        {"release 12abc", "\"12abc\" is not a key"},
        {"tap ENTER 0", "at least one frame"},
        {"wait", "takes 1 operands"},
        {"wait 2.5", "\"2.5\" is not a time"},
        {"wait -3", "\"-3\" is not a time"},
        {"wait 1e12", "\"1e12\" is not a time"},
        {"wait xs", "\"xs\" is not a time"},
        {"scene", "takes 1 to 2 operands"},
        {"scene \"\"", "an empty name"},
        {"scene \"Town", "a quote is not closed"},
        {"shot ../escape", "a plain file name"},
        {"load", "takes 1 operands"},
        {"set WormCurHP", "takes 2 operands"},
        {"set WormCurHP lots", "\"lots\" is not a number"},
        {"load ../Town", "a plain file name"},
        {"sheet WormCurHP", "takes 2 to 3 operands"},
        {"sheet WormCurHP nan", "\"nan\" is not a number"},
        {"sheet WormCurHP 3 -1", "a negative tolerance"},
        {"position Hero 1", "takes 3 to 4 operands"},
        {"position Hero 1 y", "\"y\" is not a number"},
        {"damage Salamander", "takes 2 operands"},
        {"damage Salamander lots", "\"lots\" is not a number"},
        {"quit now", "takes 0 operands"},
        {"seed", "takes 1 operands"},
        {"seed 1 2", "takes 1 operands"},
        {"seed -1", "\"-1\" is not a seed"},
        {"seed 4294967296", "\"4294967296\" is not a seed"},
        {"seed 1.5", "\"1.5\" is not a seed"},
        {"seed 0x10", "\"0x10\" is not a seed"},
        {"reach", "takes 1 to 2 operands"},
        {"reach far", "\"far\" is not a number"},
        {"reach 100 soon", "\"soon\" is not a time"},
        {"reachy 1 2 3", "takes 1 to 2 operands"},
        {"reachy up", "\"up\" is not a number"},
        {"fight", "takes 1 to 2 operands"},
        {"fight \"\"", "an empty name"},
        {"fight Goblin -2s", "\"-2s\" is not a time"},
        {"fight Goblin 3s more", "takes 1 to 2 operands"},
        {"alive Goblin", "takes 2 operands"},
        {"alive Goblin none", "\"none\" is not a count"},
        {"alive Goblin -1", "\"-1\" is not a count"},
        {"alive \"\" 0", "an empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpLine);
        const ReplayScript script = Read(std::string("wait 1\n") + c.mpLine + "\nquit\n");
        ASSERT_EQ(script.GetErrors().size(), 1u);
        const std::string& error = script.GetErrors()[0];
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mpWhy), std::string::npos) << error;
        EXPECT_FALSE(script.IsValid());
    }
}

TEST(ReplayScript, AMissingFileIsOneError) {
    // A file that cannot be opened is reported through the same error list as a bad line, so a
    // caller has one place to look.
    const ReplayScript script = ReplayScript::Load("/nonexistent/Play.replay", KeyNames());
    ASSERT_EQ(script.GetErrors().size(), 1u);
    EXPECT_NE(script.GetErrors()[0].find("cannot open the script \"/nonexistent/Play.replay\""), std::string::npos);
}

// The log as (kind, text), captured while a test runs.
std::vector<std::pair<uint32_t, std::string>>& KindLog() {
    static std::vector<std::pair<uint32_t, std::string>> sLines;
    return sLines;
}
// A plain function has no fixture to write to, which is why the captured lines live in a static
// list.
void CaptureKind(uint32_t kind, const std::string& text) { KindLog().emplace_back(kind, text); }

class ReplayDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        KindLog().clear();
        LoggerSystem::GetInstance()->SetKindOutput(&CaptureKind);
    }
    void TearDown() override {
        // The driver goes first, while the engine it was given still exists; mpWorld is destroyed
        // later with the fixture. The capture is then taken off the logger, which outlives the
        // test.
        mpDriver.reset();
        LoggerSystem::GetInstance()->SetKindOutput(nullptr);
    }

    // A fresh engine (its quit flag is never cleared), for the next case of a table.
    void NewWorld() {
        // Driver before world, for the same reason as in TearDown, and the old world before the
        // new one, so that two engines never exist at once.
        mpDriver.reset();
        mpWorld.reset();
        mpWorld = std::make_unique<GameTestWorld>();
        LoggerSystem::GetInstance()->SetKindOutput(&CaptureKind);
        // Cleared last, so that lines logged while the world was torn down and built do not count
        // as errors of the next script.
        KindLog().clear();
    }
    GameTestWorld& World() { return *mpWorld; }

    // The script is parsed with the key names of the engine that will play it. The returned
    // reference is good until the next Start, NewWorld or TearDown. A second Start in one test
    // should follow NewWorld, because the assignment builds the new driver before it destroys the
    // old one. An empty shotFolder makes a shot command fail.
    ReplayDriver& Start(const std::string& text, const std::string& shotFolder = std::string()) {
        ReplayScript script = ReplayScript::Parse(text, World().System<InputManager>().GetKeyNames());
        mpDriver = std::make_unique<ReplayDriver>(World().Engine(), std::move(script), "Test.replay", shotFolder);
        mpDriver->Attach();
        return *mpDriver;
    }
    // Frames until the driver is done (at most limit); the number run.
    int RunToEnd(int limit = 200) {
        int frames = 0;
        // The limit keeps a driver that never finishes from hanging the test. Reaching it is no
        // failure in itself, so callers check the exit status or the errors afterwards. A driver
        // that is already finished runs no frame.
        while (!mpDriver->IsFinished() && frames < limit) {
            World().Frame();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& [kind, text] : KindLog())
            if (kind == eLogKind_Error) lines.push_back(text);
        return lines;
    }
    // Replaces one value of the application-data sheet, between opening and closing it. The old
    // element is removed first, so the name is free when the new value is set. The asserts end
    // only this helper, not the test that calls it.
    void SetAppData(const char* name, float value) {
        DataSheet* sheet = World().System<DatabaseSystem>().GetAppDataSheet();
        ASSERT_TRUE(sheet->OpenSheet());
        sheet->RemoveElement(OString(name));
        sheet->SetElement<float>(OString(name), value);
        ASSERT_TRUE(sheet->CloseSheet(true));
    }

    std::unique_ptr<GameTestWorld> mpWorld = std::make_unique<GameTestWorld>();
    std::unique_ptr<ReplayDriver> mpDriver;
};

// The snapshot is a bit array of 32-bit words: the upper bits of the code pick the word and the
// lower five the bit. Code 39 is bit 7 of word 1, and code 112 is bit 16 of word 3.
bool KeyIn(const uint32_t* keys, uint16_t code) { return (keys[code >> 5] >> (code & 31u)) & 1u; }

TEST_F(ReplayDriverTest, KeysAreDownOnTheInputManagersSnapshotInTheFramesTheScriptHoldsThem) {
    // A wait of N frames begun in frame f lets the script go on in frame f + N, and commands that
    // need no waiting share a frame. So the press comes in frame 3, the release of SPACEBAR and
    // the press of F1 in frame 6, the release of F1 in frame 7 and the quit in frame 9.
    ReplayDriver& driver = Start("wait 2\npress SPACEBAR RIGHT\nwait 3\nrelease SPACEBAR\ntap F1 1\nwait 2\nquit\n");
    const InputManager& input = World().System<InputManager>();
    std::vector<int> space, right, f1;
    for (int frame = 1; frame <= 20 && !driver.IsFinished(); ++frame) {
        World().Frame();
        // After the frame its snapshot is the previous one.
        if (KeyIn(input.GetPreviousKeys(), 32)) space.push_back(frame);
        if (KeyIn(input.GetPreviousKeys(), 39)) right.push_back(frame);
        if (KeyIn(input.GetPreviousKeys(), 112)) f1.push_back(frame);
    }
    // The press at the end of frame 3 counts from frame 4; three frames of waiting.
    EXPECT_EQ(space, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(f1, std::vector<int>{7});
    // The script never releases RIGHT, so it is held through the last frame, 9.
    EXPECT_EQ(right, (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetFrame(), 9u);
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_TRUE(World().Engine().GetQuitState());
    EXPECT_TRUE(ErrorLines().empty());
    // Held keys are let go when the script ends.
    World().Frame();
    EXPECT_FALSE(KeyIn(input.GetPreviousKeys(), 39));
}

TEST_F(ReplayDriverTest, ASceneWaitEndsInTheFrameTheSceneArrives) {
    // Saving names the running scene: a file of a scene named "Next", and the
    // running one named "Empty" again.
    World().Scenes().SaveScene((World().Dir().Path() / "Resource" / "Next.qscene").string(), "Next");
    World().Scenes().SaveScene((World().Dir().Path() / "Empty.qscene").string(), "Empty");
    ReplayDriver& driver = Start("scene Next 100\nquit\n");
    World().Frame(4);
    // Four frames without the scene must not end the wait, or the success below would prove
    // nothing.
    EXPECT_FALSE(driver.IsFinished());
    // The scene is asked for between two frames. Frame 5 brings it in, and the driver sees it and
    // goes on to quit within that same frame, far from the limit of 100.
    World().Scenes().LoadScene("Next");
    World().Frame();
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_EQ(driver.GetFrame(), 5u);
}

TEST_F(ReplayDriverTest, ASetValueIsWhatTheSheetHoldsAfterIt) {
    // Setting and checking twice shows that the second value takes the place of the first: a
    // leftover 100 would fail the check for 20.5.
    ReplayDriver& driver = Start("set WormCurHP 100\nsheet WormCurHP 100\nset WormCurHP 20.5\nsheet WormCurHP 20.5\nquit\n");
    World().Frame(6);
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ReplayDriverTest, ALoadAsksForTheSceneAndTheNextSceneWaitSeesItArrive) {
    World().Scenes().SaveScene((World().Dir().Path() / "Resource" / "Next.qscene").string(), "Next");
    World().Scenes().SaveScene((World().Dir().Path() / "Empty.qscene").string(), "Empty");
    ReplayDriver& driver = Start("load Next\nscene Next 5\nquit\n");
    // Asking for the scene, its arrival and the quit fit in three frames, so the wait ends on the
    // arrival and not near its limit of 5.
    World().Frame(3);
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ReplayDriverTest, ARunToTheEndOfTheScriptSucceedsAndAGameThatQuitsByItselfSatisfiesWaitquit) {
    for (const char* text : {"wait 3\n", "waitquit 10\n"}) {
        SCOPED_TRACE(text);
        NewWorld();
        ReplayDriver& driver = Start(text);
        World().Frame(3);
        // For waitquit the game's own quit is the awaited event and counts as success. The same
        // call during a long wait is a failure, as the "wait 100" row of the failure table shows.
        // Neither script has a quit command, so running out of commands must also end the run
        // well.
        if (!driver.IsFinished()) World().Engine().Quit();
        World().Frame();
        EXPECT_TRUE(driver.IsFinished());
        EXPECT_EQ(driver.GetExitStatus(), 0);
        EXPECT_TRUE(ErrorLines().empty());
    }
}

TEST_F(ReplayDriverTest, ChecksOfTheSheetAndOfPositionsPassWithinTheirTolerance) {
    SetAppData("SpawnPositionX", -1300.0f);
    SetAppData("WormCurHP", 42.0f);
    World().MakeObject("Main Camera", nullptr, 10.0f, 20.0f);
    GameObject& parent = World().MakeObject("Parent", nullptr, 100.0f, 0.0f);
    // A child's place is compared in world coordinates: (5, -5) under a parent at (100, 0) has to
    // be found at (105, -5), with a tolerance too small to hide a mistake.
    World().MakeObject("Child", &parent, 5.0f, -5.0f);
    ReplayDriver& driver = Start("sheet SpawnPositionX -1300\n"
                                 "sheet WormCurHP 40 2\n"
                                 "position \"Main Camera\" 10.5 19.5\n"
                                 "position Child 105 -5 0.01\n"
                                 "quit\n");
    RunToEnd();
    EXPECT_EQ(driver.GetExitStatus(), 0);
    // Checks take no time: all four and the quit run in the first frame.
    EXPECT_EQ(driver.GetFrame(), 1u);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(ReplayDriverTest, TheDamageHookSendsOneFloatTakeDamageToTheNamedObject) {
    GameObject& boss = World().MakeObject("Salamander");
    World().AttachRecorder(boss);
    ReplayDriver& driver = Start("damage Salamander 250\nquit\n");
    RunToEnd();
    EXPECT_EQ(driver.GetExitStatus(), 0);
    // Comparing the whole log, not searching it, proves that the message arrived once, with one
    // number and nothing beside it.
    EXPECT_EQ(GameTestWorld::MessageLogFor(boss), std::vector<std::string>{"TakeDamage(250)"});
}

TEST_F(ReplayDriverTest, EveryFailureEndsTheRunWithOneErrorLineAndAFailureStatus) {
    struct Case {
        const char* mpScript;
        const char* mpShotFolder;
        int mnQuitAtFrame; // the game quits by itself after that frame; 0: never
        uint64_t mnFailFrame;
        const char* mpWhy;
    };
    // The failing frame follows from the waits. In the first row "wait 1" ends in frame 2 and the
    // scene wait then gets 5 frames, so it fails in frame 7; "waitquit 4" starts in frame 1 and
    // fails in frame 5. Checks that miss fail in frame 1: the hero at x 10 is 2 away from 12 with
    // a tolerance of 1, and -1300 is 1 away from -1299 with a tolerance of 0.5.
    const Case cases[] = {
        {"wait 1\nscene Nowhere 5\nquit\n", "", 0, 7, "no scene \"Nowhere\" within 5 frames (the scene is \"Empty\""},
        {"sheet SpawnPositionX -1299 0.5\nquit\n", "", 0, 1, "\"SpawnPositionX\" is -1300, not -1299 +- 0.5"},
        {"sheet SpawnPositionY 0\nquit\n", "", 0, 1, "the application-data sheet has no \"SpawnPositionY\""},
        {"position Hero 12 20 1\nquit\n", "", 0, 1, "\"Hero\" stands at (10, 20), not (12, 20) +- 1"},
        {"position Nobody 0 0\nquit\n", "", 0, 1, "no object \"Nobody\""},
        {"damage Nobody 5\nquit\n", "", 0, 1, "no object \"Nobody\""},
        {"wait 100\nquit\n", "", 3, 3, "the game ended before the script did"},
        {"waitquit 4\n", "", 0, 5, "the game did not quit within 4 frames"},
        {"shot Frame\nquit\n", "", 0, 1, "QUORVANE_REPLAY_SHOTS is not set"},
        // No GL context on the fake platform: there is no frame to read.
        {"shot Frame\nquit\n", "/nonexistent-shots", 0, 3, "the frame could not be read back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpScript);
        NewWorld();
        // Each row gets the same sheet value and the same hero. "SpawnPositionY" is left out of
        // the sheet because one row needs it absent.
        SetAppData("SpawnPositionX", -1300.0f);
        World().MakeObject("Hero", nullptr, 10.0f, 20.0f);
        ReplayDriver& driver = Start(c.mpScript, c.mpShotFolder);
        for (int frame = 1; frame <= 50 && !driver.IsFinished(); ++frame) {
            // The quit comes just before the frame with that number runs, and the driver notices
            // it in that frame: 3 for the "wait 100" row.
            if (frame == c.mnQuitAtFrame) World().Engine().Quit();
            World().Frame();
        }
        EXPECT_TRUE(driver.IsFinished());
        EXPECT_TRUE(driver.HasFailed());
        EXPECT_EQ(driver.GetExitStatus(), 1);
        EXPECT_EQ(driver.GetFrame(), c.mnFailFrame);
        EXPECT_TRUE(World().Engine().GetQuitState());
        const std::vector<std::string> errors = ErrorLines();
        // One line exactly: after its first failure the driver must not go on to report others.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Replay: Test.replay:", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.mpWhy), std::string::npos) << errors[0];
    }
}

// The draws, fresh engines' first values and tree order seeds after the script ran.
std::vector<uint32_t> RandomNumbersNow() {
    std::vector<uint32_t> values;
    // The order of the twelve values matters to the caller: 0 to 5 are draws, 6 to 8 first values
    // of fresh engines, and 9 to 11 tree order seeds.
    for (int i = 0; i < 6; ++i) values.push_back(static_cast<uint32_t>(GameRandom::Draw()));
    for (int i = 0; i < 3; ++i) values.push_back(static_cast<uint32_t>(GameRandom::FreshEngine()()));
    // The installed order source, asked directly (and put back).
    const auto orderSource = Quorvane::NeuralTree::Composite::SetRandomSeedSource(nullptr);
    Quorvane::NeuralTree::Composite::SetRandomSeedSource(orderSource);
    for (int i = 0; i < 3; ++i) values.push_back(orderSource());
    return values;
}

TEST_F(ReplayDriverTest, ASeedGivesTheSameRandomNumbersEveryTimeAndTheRealSourcesComeBackAfterTheRun) {
    auto numbersAfter = [&](const char* text) {
        NewWorld();
        ReplayDriver& driver = Start(text);
        RunToEnd();
        EXPECT_EQ(driver.GetExitStatus(), 0) << text;
        // The numbers are taken while the driver still exists, because its seeded sources are put
        // away with it.
        return RandomNumbersNow();
    };
    const std::vector<uint32_t> first = numbersAfter("seed 42\nquit\n");
    // These two calls use up numbers between the runs. The next run matches the first only if its
    // seed starts the sequence afresh.
    GameRandom::Draw();
    GameRandom::FreshEngine();
    EXPECT_EQ(numbersAfter("seed 42\nquit\n"), first);
    // A later seed restarts the numbers from its own.
    EXPECT_EQ(numbersAfter("seed 9\nwait 3\nseed 42\nquit\n"), first);
    const std::vector<uint32_t> other = numbersAfter("seed 43\nquit\n");
    // Steps of 3 visit indexes 0, 3, 6 and 9, which covers all three kinds: two draws, one fresh
    // engine and one order seed.
    for (size_t i = 0; i < first.size(); i += 3) EXPECT_NE(other[i], first[i]) << i;

    // Once the driver is gone the fresh engines are seeded by the device again.
    mpDriver.reset();
    const auto orderSource = Quorvane::NeuralTree::Composite::SetRandomSeedSource(nullptr);
    Quorvane::NeuralTree::Composite::SetRandomSeedSource(orderSource);
    const uint32_t orderSeed = orderSource();
    // Index 9 is the first order seed under seed 42. The first answer of the source installed now
    // has to differ from it, or the seeded source would still be in place.
    EXPECT_NE(orderSeed, first[9]);
    const uint32_t a = static_cast<uint32_t>(GameRandom::FreshEngine()());
    const uint32_t b = static_cast<uint32_t>(GameRandom::FreshEngine()());
    EXPECT_NE(a, b);
}

TEST_F(ReplayDriverTest, AReachEndsInTheFrameTheHeroPassesTheLineInTheDirectionItStartsIn) {
    struct Case {
        const char* mpScript;
        float mfStepX; // the hero moves this far before each frame
        float mfStepY;
        uint64_t mnDoneFrame;
    };
    // Reaching the line is enough. With steps of 10 the hero stands at 100 in frame 10 and at -50
    // in frame 5. The last row gets to y -45 in frame 3, at 15 a frame, while x changes too and is
    // ignored. The hero starts from 0, so the sign of the line gives the direction.
    const Case cases[] = {
        {"reach 100\nquit\n", 10.0f, 0.0f, 10},
        {"reach -50\nquit\n", -10.0f, 0.0f, 5},
        // A line where the hero stands is passed at once.
        {"reach 10\nquit\n", 10.0f, 0.0f, 1},
        {"reachy 30 10\nquit\n", 0.0f, 10.0f, 3},
        {"reachy -45 10\nquit\n", 5.0f, -15.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpScript);
        NewWorld();
        GameObject& hero = World().MakeHero(0.0f, 0.0f);
        ReplayDriver& driver = Start(c.mpScript);
        for (int frame = 1; frame <= 50 && !driver.IsFinished(); ++frame) {
            // The place is worked out from the frame number, not added up, so in frame n the
            // driver sees the hero at exactly n steps.
            GameTestWorld::Place(hero, c.mfStepX * static_cast<float>(frame), c.mfStepY * static_cast<float>(frame));
            World().Frame();
        }
        EXPECT_EQ(driver.GetExitStatus(), 0);
        EXPECT_EQ(driver.GetFrame(), c.mnDoneFrame);
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    }
}

TEST_F(ReplayDriverTest, AReachThatTimesOutFailsWithTheHerosPosition) {
    struct Case {
        const char* mpScript;
        bool mbHero;
        uint64_t mnFailFrame;
        const char* mpWhy;
    };
    // The time limit counts from frame 1: 5 frames fail in frame 6, where the hero is at (60,
    // -30), and 0.1s is 6 frames and fails in frame 7 at (70, -35). Without a hero the command
    // still waits out its 4 frames, since one might yet appear, and the message then leaves the
    // position out.
    const Case cases[] = {
        {"reach 1000 5\nquit\n", true, 6,
         "CharacterController did not pass x = 1000 within 5 frames (the scene is \"Empty\"; CharacterController at "
         "(60, -30))"},
        {"reachy -100 0.1s\nquit\n", true, 7,
         "CharacterController did not pass y = -100 within 6 frames (the scene is \"Empty\"; CharacterController at "
         "(70, -35))"},
        {"reach 10 4\nquit\n", false, 5, "did not pass x = 10 within 4 frames (the scene is \"Empty\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpScript);
        NewWorld();
        GameObject* hero = c.mbHero ? &World().MakeHero(0.0f, 0.0f) : nullptr;
        ReplayDriver& driver = Start(c.mpScript);
        for (int frame = 1; frame <= 50 && !driver.IsFinished(); ++frame) {
            if (hero) GameTestWorld::Place(*hero, 10.0f * static_cast<float>(frame), -5.0f * static_cast<float>(frame));
            World().Frame();
        }
        EXPECT_EQ(driver.GetExitStatus(), 1);
        EXPECT_EQ(driver.GetFrame(), c.mnFailFrame);
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.mpWhy), std::string::npos) << errors[0];
    }
}

TEST_F(ReplayDriverTest, AliveCountsTheObjectsOfThatNameThatAreNeitherRemovedNorDead) {
    World().MakeObject("Goblin", nullptr, 10.0f, 0.0f); // no health: living while it exists
    GameObject& fighter = World().MakeObject("Goblin", nullptr, 20.0f, 5.0f);
    // The reference is kept so that this goblin can be marked dead between two frames.
    auto& health = World().AttachBehaviour<PrimativeEnemy>(fighter);
    GameObject& fallen = World().MakeObject("Goblin", nullptr, 30.0f, 0.0f);
    World().AttachBehaviour<PrimativeEnemy>(fallen).mbIsDead = true;
    // Destroyed but not yet cleaned up by a frame, it must already be left out of the count.
    World().MakeObject("Goblin", nullptr, 40.0f, 0.0f).Destroy();
    World().MakeObject("Bat", nullptr, 50.0f, 0.0f);
    // Of the four goblins, the one without health and the unhurt fighter count. "Nobody" counts as
    // zero and passes, where position and damage treat an unknown name as an error. "wait 1" moves
    // the last check to frame 2, after the fighter has been marked dead.
    ReplayDriver& driver = Start("alive Goblin 2\nalive Bat 1\nalive Nobody 0\nwait 1\nalive Goblin 1\nquit\n");
    World().Frame();
    EXPECT_FALSE(driver.IsFinished());
    health.mbIsDead = true;
    World().Frame();
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];

    NewWorld();
    World().MakeObject("Goblin", nullptr, 10.0f, 0.0f);
    World().MakeObject("Goblin", nullptr, -20.5f, 3.0f);
    Start("alive Goblin 0\nquit\n");
    RunToEnd();
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // A wrong count names the place of each living object, so that a failed run shows where the
    // leftover enemy stands.
    EXPECT_NE(errors[0].find("2 living \"Goblin\", not 0 at (10, 0), (-20.5, 3) (the scene is \"Empty\")"),
              std::string::npos)
        << errors[0];
}

TEST_F(ReplayDriverTest, AScriptThatCannotBeReadFailsAtOnceWithOneErrorLineEach) {
    ReplayDriver& driver = Start("wait 1\nhop\npress NOKEY\nquit\n");
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetExitStatus(), 1);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Test.replay: line 2: unknown command \"hop\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Test.replay: line 3: \"NOKEY\" is not a key"), std::string::npos) << errors[1];
    // Not attached: frames pass without it.
    World().Frame(2);
    // A script with errors plays no command at all, not even its readable "wait 1" or "quit", so
    // the frame count stays 0 and the engine is not asked to quit.
    EXPECT_EQ(driver.GetFrame(), 0u);
    EXPECT_FALSE(World().Engine().GetQuitState());
}

// The real hero on its test level (floor top at y = 0, the hero standing at x 0)
// and a goblin of the goblin tests, health as given, hovering at the height of the
// hero's hit box; the level's own dummy is taken out. The goblin's tree is built
// but held, so it stands where it is put: the hero's own hits must beat it.
class ReplayFightTest : public ::testing::Test {
protected:
    void SetUp() override { KindLog().clear(); }
    void TearDown() override {
        // As in the other fixture, the driver has to go before the engine that it drives.
        mpDriver.reset();
        mpHero.reset();
        LoggerSystem::GetInstance()->SetKindOutput(nullptr);
    }

    void Build(float goblinX, float goblinY, float health) {
        mpHero = std::make_unique<QuorvaneTest::HeroEngine>(QUORVANE_SOURCE_DIR);
        QuorvaneTest::GameTestWorld& world = mpHero->World();
        const QuorvaneTest::HeroLevel level = QuorvaneTest::BuildHeroLevel(*mpHero);
        ASSERT_NE(level.mpController, nullptr);
        level.mpEnemy->Destroy();
        QuorvaneTest::GoblinSetup setup;
        // The hero's level already has a hero and a floor, so the goblin's setup must not add its
        // own. The lock is what keeps the goblin in its place.
        setup.mbHero = false;
        setup.mbFloor = false;
        setup.mbLocked = true;
        setup.mfHealth = health;
        QuorvaneTest::PrepareGoblinWorld(world, setup);
        QuorvaneTest::GoblinRig rig = QuorvaneTest::GoblinRig::Make(world, setup);
        // The parent is placed and the goblin goes with it: the message of the out-of-reach test
        // gives the goblin's own position as the values passed here.
        GameTestWorld::Place(*rig.mpParent, goblinX, goblinY);
        // Woken and started as a scene load starts them: the rest of the level is
        // awake already.
        for (GameObject* object : {rig.mpParent, rig.mpGoblin, rig.mpAlert}) {
            object->Init();
            for (Quorvane::Component* component : object->GetAllComponents()) component->Init();
        }
        // Plain pointers into objects of the engine's world, so they must not be used once mpHero
        // is reset.
        mpGoblin = rig.mpGoblin;
        mpGoblinHealth = rig.mpHealth;
        mpController = level.mpController;
        // The log from here on: the test level itself names a component this engine lacks.
        LoggerSystem::GetInstance()->SetKindOutput(&CaptureKind);
        KindLog().clear();
    }
    ReplayDriver& Start(const std::string& text) {
        InputManager& input = mpHero->World().System<InputManager>();
        ReplayScript script = ReplayScript::Parse(text, input.GetKeyNames());
        mpDriver = std::make_unique<ReplayDriver>(mpHero->Engine(), std::move(script), "Fight.replay", "");
        mpDriver->Attach();
        return *mpDriver;
    }
    int RunToEnd(int limit) {
        int frames = 0;
        while (!mpDriver->IsFinished() && frames < limit) {
            mpHero->World().Frame();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& [kind, text] : KindLog())
            if (kind == eLogKind_Error) lines.push_back(text);
        return lines;
    }
    float HeroX() const { return mpController->GetOwner()->GetTransform().GetGlobalPosition()[0]; }

    std::unique_ptr<QuorvaneTest::HeroEngine> mpHero;
    std::unique_ptr<ReplayDriver> mpDriver;
    GameObject* mpGoblin = nullptr;
    PrimativeEnemy* mpGoblinHealth = nullptr;
    CharacterController* mpController = nullptr;
};

TEST_F(ReplayFightTest, TheHeroWalksToTheGoblinTurnsToItAndBeatsItWithItsOwnHits) {
    // The hero stands at x 0, so a goblin at -700 makes it turn round and walk before it can
    // strike.
    Build(-700.0f, 100.0f, 6.0f);
    // Behind the hero: it faces right at the start.
    ASSERT_TRUE(mpController->mbFaceRight);
    ReplayDriver& driver = Start("seed 7\nwait 30\nalive Goblin 1\nfight Goblin 20s\nalive Goblin 0\nquit\n");
    // 25 seconds, or 1500 frames, leave room for the wait of 30 and the fight's 1200. A fight that
    // runs out of time therefore ends with the driver's own error, not with this loop giving up.
    RunToEnd(60 * 25);
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    EXPECT_TRUE(mpGoblinHealth->mbIsDead || (mpGoblin->GetFlags() & eObjFlag_Remove));
    // Health at or below zero shows that hits beat the goblin, and not that it was merely removed.
    EXPECT_LE(mpGoblinHealth->mfCurrentHealth, 0.0f);
    // It went over to the goblin to strike it.
    EXPECT_LT(std::fabs(HeroX() - mpGoblin->GetTransform().GetGlobalPosition()[0]), 400.0f) << HeroX();
    // Every key the fight pressed is up again.
    mpHero->World().Frame();
    const uint32_t* keys = mpHero->World().System<InputManager>().GetPreviousKeys();
    // 0x27 and 0x20 are the 39 and 32 that the key test above knows as RIGHT and SPACEBAR.
    for (uint16_t key : {uint16_t{0x25}, uint16_t{0x27}, uint16_t{0x20}, uint16_t{'C'}}) EXPECT_FALSE(KeyIn(keys, key)) << key;
}

TEST_F(ReplayFightTest, AGoblinOutOfReachFailsTheFightNamingItItsHealthAndBothPlaces) {
    // High above the level: no jump gets there.
    Build(300.0f, 3000.0f, 6.0f);
    ReplayDriver& driver = Start("fight Goblin 3s\nquit\n");
    RunToEnd(400);
    EXPECT_EQ(driver.GetExitStatus(), 1);
    // 3s is 180 frames and the fight starts in frame 1, so it fails in frame 181, well before the
    // loop's limit of 400. "health 6 of 6" in the message shows that no hit landed.
    EXPECT_EQ(driver.GetFrame(), 181u);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Goblin\" still lives after 180 frames: health 6 of 6, at (300, 3000); "
                             "CharacterController at ("),
              std::string::npos)
        << errors[0];
}

TEST_F(ReplayFightTest, AFightWithNoLivingTargetFails) {
    Build(-700.0f, 100.0f, 6.0f);
    ReplayDriver& driver = Start("fight Troll\nquit\n");
    // Ten frames are enough because the fight does not wait for a target to appear; with no living
    // one it fails without using up its time limit.
    RunToEnd(10);
    EXPECT_EQ(driver.GetExitStatus(), 1);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no living object \"Troll\""), std::string::npos) << errors[0];
}

TEST_F(ReplayFightTest, AFightEndsInAFailureWhenTheSceneChangesUnderIt) {
    Build(-700.0f, 100.0f, 6.0f);
    ReplayDriver& driver = Start("fight Goblin\nquit\n");
    mpHero->World().Frame(5);
    // The fight has to be under way, or the change of scene would meet a run that is already over.
    ASSERT_FALSE(driver.IsFinished());
    // Another level with the same objects (and ids) under another name.
    const std::string path = (mpHero->Dir().Path() / "Resource" / "Elsewhere.qscene").string();
    // The copy also has a "Goblin" with the same id, so looking the target up again would succeed
    // and the fight could go on against the wrong object. The scene's name is what gives the
    // change away.
    ASSERT_TRUE(mpHero->World().Scenes().SaveScene(path, "Elsewhere"));
    mpHero->World().Scenes().LoadScene(path);
    RunToEnd(10);
    EXPECT_EQ(driver.GetExitStatus(), 1);
    // The driver's lines (the load names a component this engine lacks, as before).
    std::vector<std::string> errors;
    for (const std::string& line : ErrorLines())
        if (line.rfind("Replay: ", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the scene changed from \"HeroLevel\" to \"Elsewhere\" during the fight with \"Goblin\""),
              std::string::npos)
        << errors[0];
}

TEST(ReplayLog, EachLineOfAnErrorOrAWarningIsMarkedWithItsKindAndOtherKindsAreLeftOut) {
    // A logger of the test's own, so the marking does not stay behind on the shared instance that
    // the other tests use.
    LoggerSystem logger;
    ReplayDriver::MarkLogByKind(logger);
    testing::internal::CaptureStderr();
    // The line break inside the text starts a second marked line, while the one at its end adds no
    // empty "error: " line. Marking each line lets a search for lines that begin with "error: ",
    // as the playthrough test makes, find all parts of a message.
    logger.LogMessage(eLogKind_Error, "Loader: two\nlines\n");
    logger.LogMessage(eLogKind_Warning, "SoundSystem: no sound file X.wav\n");
    logger.LogMessage(eLogKind_Debug, "physics note\n");
    logger.LogMessage(eLogKind_System, "processor report\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: Loader: two\nerror: lines\nwarning: SoundSystem: no sound file X.wav\n");
}

} // namespace
