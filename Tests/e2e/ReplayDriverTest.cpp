// The replay driver and its script reader. The reader: what each command line
// becomes, and one clear error per line it cannot read. The driver: on the game's
// engine (fake platform, fixed frames), keys reach the input manager through the
// platform's key state in the frames the script says, waits and scene waits end
// when they should, checks of the application-data sheet and of positions pass
// and fail on their tolerances, the damage hook reaches the object, and every
// failure ends the run with one error-kind line and a failure status.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ReplayDriver.h"
#include "game/ReplayScript.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "game/support/GameTestWorld.h"

using namespace Quorvane;
using QuorvaneTest::GameTestWorld;
using eKind = ReplayCommand::eKind;

namespace {

const InputManager::KeyNameMap& KeyNames() {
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
    EXPECT_EQ(c[0].mStrText, "press F1 KEYBOARD_F2 0x20");
    EXPECT_EQ(c[0].maKeys, (std::vector<uint16_t>{112, 113, 32}));
    EXPECT_EQ(c[1].meKind, eKind::Release);
    EXPECT_EQ(c[1].maKeys, std::vector<uint16_t>{39});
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

TEST(ReplayScript, ATapIsAPressAWaitAndAReleaseOfTheSameLine) {
    const ReplayScript script = Read("tap ENTER\ntap SPACEBAR 1s\n");
    ASSERT_TRUE(script.IsValid());
    const std::vector<ReplayCommand>& c = script.GetCommands();
    ASSERT_EQ(c.size(), 6u);
    const eKind kinds[] = {eKind::Press, eKind::Wait, eKind::Release};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c[i].meKind, kinds[i % 3]) << i;
        EXPECT_EQ(c[i].mnLine, i < 3 ? 1u : 2u) << i;
    }
    EXPECT_EQ(c[0].maKeys, std::vector<uint16_t>{13});
    EXPECT_EQ(c[1].mnFrames, ReplayScript::kDefaultTapFrames);
    EXPECT_EQ(c[2].maKeys, std::vector<uint16_t>{13});
    EXPECT_EQ(c[4].mnFrames, 60u);
}

TEST(ReplayScript, EachLineItCannotReadGivesOneErrorNamingTheLine) {
    struct Case {
        const char* mpLine;
        const char* mpWhy;
    };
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
        {"sheet WormCurHP", "takes 2 to 3 operands"},
        {"sheet WormCurHP nan", "\"nan\" is not a number"},
        {"sheet WormCurHP 3 -1", "a negative tolerance"},
        {"position Hero 1", "takes 3 to 4 operands"},
        {"position Hero 1 y", "\"y\" is not a number"},
        {"damage Salamander", "takes 2 operands"},
        {"damage Salamander lots", "\"lots\" is not a number"},
        {"quit now", "takes 0 operands"},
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
    const ReplayScript script = ReplayScript::Load("/nonexistent/Play.replay", KeyNames());
    ASSERT_EQ(script.GetErrors().size(), 1u);
    EXPECT_NE(script.GetErrors()[0].find("cannot open the script \"/nonexistent/Play.replay\""), std::string::npos);
}

// The log as (kind, text), captured while a test runs.
std::vector<std::pair<uint32_t, std::string>>& KindLog() {
    static std::vector<std::pair<uint32_t, std::string>> sLines;
    return sLines;
}
void CaptureKind(uint32_t kind, const std::string& text) { KindLog().emplace_back(kind, text); }

class ReplayDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        KindLog().clear();
        LoggerSystem::GetInstance()->SetKindOutput(&CaptureKind);
    }
    void TearDown() override {
        mpDriver.reset();
        LoggerSystem::GetInstance()->SetKindOutput(nullptr);
    }

    // A fresh engine (its quit flag is never cleared), for the next case of a table.
    void NewWorld() {
        mpDriver.reset();
        mpWorld.reset();
        mpWorld = std::make_unique<GameTestWorld>();
        LoggerSystem::GetInstance()->SetKindOutput(&CaptureKind);
        KindLog().clear();
    }
    GameTestWorld& World() { return *mpWorld; }

    ReplayDriver& Start(const std::string& text, const std::string& shotFolder = std::string()) {
        ReplayScript script = ReplayScript::Parse(text, World().System<InputManager>().GetKeyNames());
        mpDriver = std::make_unique<ReplayDriver>(World().Engine(), std::move(script), "Test.replay", shotFolder);
        mpDriver->Attach();
        return *mpDriver;
    }
    // Frames until the driver is done (at most limit); the number run.
    int RunToEnd(int limit = 200) {
        int frames = 0;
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

bool KeyIn(const uint32_t* keys, uint16_t code) { return (keys[code >> 5] >> (code & 31u)) & 1u; }

TEST_F(ReplayDriverTest, KeysAreDownOnTheInputManagersSnapshotInTheFramesTheScriptHoldsThem) {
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
    EXPECT_FALSE(driver.IsFinished());
    World().Scenes().LoadScene("Next");
    World().Frame();
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_EQ(driver.GetFrame(), 5u);
}

TEST_F(ReplayDriverTest, ARunToTheEndOfTheScriptSucceedsAndAGameThatQuitsByItselfSatisfiesWaitquit) {
    for (const char* text : {"wait 3\n", "waitquit 10\n"}) {
        SCOPED_TRACE(text);
        NewWorld();
        ReplayDriver& driver = Start(text);
        World().Frame(3);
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
    World().MakeObject("Child", &parent, 5.0f, -5.0f);
    ReplayDriver& driver = Start("sheet SpawnPositionX -1300\n"
                                 "sheet WormCurHP 40 2\n"
                                 "position \"Main Camera\" 10.5 19.5\n"
                                 "position Child 105 -5 0.01\n"
                                 "quit\n");
    RunToEnd();
    EXPECT_EQ(driver.GetExitStatus(), 0);
    EXPECT_EQ(driver.GetFrame(), 1u);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(ReplayDriverTest, TheDamageHookSendsOneFloatTakeDamageToTheNamedObject) {
    GameObject& boss = World().MakeObject("Salamander");
    World().AttachRecorder(boss);
    ReplayDriver& driver = Start("damage Salamander 250\nquit\n");
    RunToEnd();
    EXPECT_EQ(driver.GetExitStatus(), 0);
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
        SetAppData("SpawnPositionX", -1300.0f);
        World().MakeObject("Hero", nullptr, 10.0f, 20.0f);
        ReplayDriver& driver = Start(c.mpScript, c.mpShotFolder);
        for (int frame = 1; frame <= 50 && !driver.IsFinished(); ++frame) {
            if (frame == c.mnQuitAtFrame) World().Engine().Quit();
            World().Frame();
        }
        EXPECT_TRUE(driver.IsFinished());
        EXPECT_TRUE(driver.HasFailed());
        EXPECT_EQ(driver.GetExitStatus(), 1);
        EXPECT_EQ(driver.GetFrame(), c.mnFailFrame);
        EXPECT_TRUE(World().Engine().GetQuitState());
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Replay: Test.replay:", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.mpWhy), std::string::npos) << errors[0];
    }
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
    EXPECT_EQ(driver.GetFrame(), 0u);
    EXPECT_FALSE(World().Engine().GetQuitState());
}

TEST(ReplayLog, EachLineOfAnErrorOrAWarningIsMarkedWithItsKindAndOtherKindsAreLeftOut) {
    LoggerSystem logger;
    ReplayDriver::MarkLogByKind(logger);
    testing::internal::CaptureStderr();
    logger.LogMessage(eLogKind_Error, "Loader: two\nlines\n");
    logger.LogMessage(eLogKind_Warning, "SoundSystem: no sound file X.wav\n");
    logger.LogMessage(eLogKind_Debug, "physics note\n");
    logger.LogMessage(eLogKind_System, "processor report\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: Loader: two\nerror: lines\nwarning: SoundSystem: no sound file X.wav\n");
}

} // namespace
