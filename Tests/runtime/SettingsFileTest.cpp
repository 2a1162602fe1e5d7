// The settings file "Settings.quor": which files count as settings files, how
// short, empty and over-long blocks read, CR LF files, the faults mended for
// values that would stall the engine, and the committed file's round trip.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GraphicsSystem.h"
#include "graphics/PostProcessSystem.h"
#include "objects/DatabaseSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFake.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TimeSystem.h"
#include "runtime/WindowManager.h"
#include "support/RecordingSystems.h"
#include "support/TempDir.h"

using Quorvane::EngineCore;
using Quorvane::TimeSystem;
using Quorvane::WindowManager;
using QuorvaneTest::RecordingSystems;
using QuorvaneTest::TempDir;

namespace {

// A settings file with the given value lines, one per block (missing blocks are
// left out, so a short list makes a file that ends early).
std::string SettingsText(const std::vector<std::string>& valueLines, const std::string& head = "\"SENTRY\",") {
    std::string text = head + "[START_Settings]\n";
    for (size_t i = 0; i < valueLines.size(); ++i)
        text += std::string("[START_") + EngineCore::GetSystemName(i) + "]\n" + valueLines[i] + "\n[END_" +
                EngineCore::GetSystemName(i) + "]\n";
    return text + "\n[END_Settings]\n";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string CommittedSettingsPath() { return std::string(QUORVANE_SOURCE_DIR) + "/Settings.quor"; }

std::vector<std::string> gLog;
void CaptureLog(const std::string& text) { gLog.push_back(text); }

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingSystems::Reset();
        gLog.clear();
    }
    void TearDown() override {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
    }

    // The game's own systems, settings read from the text.
    EngineCore& LoadReal(const std::string& text) {
        mpEngine = std::make_unique<EngineCore>(nullptr);
        // Quiet: the mended values log warnings.
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        mSettingsPath = mDir.Write("Settings.quor", text).string();
        mpEngine->LoadSettings(mSettingsPath);
        return *mpEngine;
    }

    // The recording systems, to see whether blocks or defaults were used.
    void LoadRecording(const std::string& text) {
        mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&CaptureLog);
        mpEngine->LoadSettings(mDir.Write("Settings.quor", text).string());
    }

    template <typename T>
    T& Sys() {
        return *mpEngine->GetSystem<T>();
    }

    // Log lines that begin with the path of the file read.
    size_t WarningsAboutTheFile() const {
        size_t n = 0;
        for (const std::string& line : gLog) n += line.rfind(mSettingsPath + ":", 0) == 0;
        return n;
    }

    Quorvane::PlatformFake mPlatform;
    TempDir mDir;
    std::string mSettingsPath;
    std::unique_ptr<EngineCore> mpEngine;
};

std::vector<std::string> EmptyBlocks(size_t n = EngineCore::kSystemCount) { return std::vector<std::string>(n, ""); }

std::vector<size_t> AllIndices() {
    std::vector<size_t> indices;
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i) indices.push_back(i);
    return indices;
}

} // namespace

TEST_F(SettingsFileTest, FilesThatAreNotSettingsFilesGiveEverySystemItsDefaults) {
    struct Case {
        const char* mpName;
        std::string mText;
    };
    const Case cases[] = {
        {"word in other letter case", SettingsText(EmptyBlocks(), "\"Sentry\",")},
        {"word without quotes", SettingsText(EmptyBlocks(), "SENTRY,")},
        {"another word", SettingsText(EmptyBlocks(), "\"SENTRYX\",")},
        {"no header line", "\"SENTRY\",\n1,2,3,\n"},
        {"word only", "\"SENTRY\","},
        {"empty file", ""},
        {"quote never closed", "\"SENTRY,[START_Settings]\n[START_TimeSystem]\n1,\n"},
        {"binary noise", std::string("\x00\xff[\x01\x02", 5)},
    };
    for (const Case& c : cases) {
        RecordingSystems::Reset();
        LoadRecording(c.mText);
        EXPECT_EQ(RecordingSystems::IndicesOf("LoadDefaults"), AllIndices()) << c.mpName;
        EXPECT_TRUE(RecordingSystems::IndicesOf("LoadSettings").empty()) << c.mpName;
        mpEngine.reset();
    }
}

TEST_F(SettingsFileTest, MissingFileGivesEverySystemItsDefaults) {
    mpEngine = std::make_unique<EngineCore>(&RecordingSystems::Make);
    mpEngine->LoadSettings((mDir.Path() / "Settings.quor").string());
    EXPECT_EQ(RecordingSystems::IndicesOf("LoadDefaults"), AllIndices());
}

TEST_F(SettingsFileTest, ValidFileFeedsEachSystemItsOwnBlockAndNoDefaults) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < EngineCore::kSystemCount; ++i)
        lines.push_back(std::to_string(i) + "," + std::to_string(i * 10) + ",");
    LoadRecording(SettingsText(lines));
    EXPECT_EQ(RecordingSystems::IndicesOf("LoadSettings"), AllIndices());
    EXPECT_TRUE(RecordingSystems::IndicesOf("LoadDefaults").empty());
    for (size_t i = 1; i < EngineCore::kSystemCount; ++i) {
        auto* system = static_cast<QuorvaneTest::RecordingSystem*>(mpEngine->GetSystemAt(i));
        EXPECT_EQ(system->GetSettings(), (std::vector<int>{int(i), int(i * 10)})) << i;
    }
}

TEST_F(SettingsFileTest, ExtraValuesInABlockDoNotDisturbTheNextBlock) {
    std::vector<std::string> lines = EmptyBlocks();
    lines[3] = "1,2,3,4,5,6,7,8,";
    lines[4] = "9,";
    lines[5] = "10,";
    lines[6] = "11,12,";
    LoadRecording(SettingsText(lines));
    auto settings = [&](size_t i) {
        return static_cast<QuorvaneTest::RecordingSystem*>(mpEngine->GetSystemAt(i))->GetSettings();
    };
    EXPECT_EQ(settings(4), std::vector<int>{9});
    EXPECT_EQ(settings(6), (std::vector<int>{11, 12}));
}

TEST_F(SettingsFileTest, BlockWithExtraValuesFeedsTheRealSystemsTheirOwnValues) {
    std::vector<std::string> lines = EmptyBlocks();
    lines[0] = "0,1,30000000,16666667,0.0166667,99,98,97,\"x\",";
    lines[1] = "0,";
    lines[2] = "0,113967104,262400,1280,720,";
    EngineCore& engine = LoadReal(SettingsText(lines));
    EXPECT_EQ(engine.GetSystem<TimeSystem>()->GetFixedStep(), 30000000);
    EXPECT_TRUE(engine.GetSystem<Quorvane::InputManager>()->GetBindings().empty());
    EXPECT_EQ(engine.GetSystem<WindowManager>()->GetWidth(), 1280);
    EXPECT_EQ(engine.GetSystem<WindowManager>()->GetHeight(), 720);
    EXPECT_FALSE(engine.GetSystem<WindowManager>()->IsFullscreen());
}

TEST_F(SettingsFileTest, CommittedFileReadsAsTheDefaultsWithAWindowedWindow) {
    EngineCore& engine = LoadReal(ReadFile(CommittedSettingsPath()));
    const TimeSystem& time = *engine.GetSystem<TimeSystem>();
    EXPECT_FALSE(time.IsFixedFrame());
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    EXPECT_EQ(time.GetFixedStep(), 20000000);
    EXPECT_EQ(time.GetFixedFrameNanoseconds(), 16666667);
    EXPECT_NEAR(time.GetFixedFrameSeconds(), 1.0f / 60.0f, 1e-7f);

    const WindowManager& window = *engine.GetSystem<WindowManager>();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.GetStyle(), 0x06CB0000u);
    EXPECT_EQ(window.GetExStyle(), 0x00040100u);
    // A 1280 x 720 window over 640 x 360 render targets: twice the targets each way.
    EXPECT_EQ(window.GetWidth(), 1280);
    EXPECT_EQ(window.GetHeight(), 720);

    const auto& bindings = engine.GetSystem<Quorvane::InputManager>()->GetBindings();
    EXPECT_EQ(bindings.size(), 17u);
    const auto* jump = engine.GetSystem<Quorvane::InputManager>()->FindBinding("Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->mePositive, KEYBOARD_SPACEBAR);
    EXPECT_EQ(jump->meAltPositive, XBUTTON_A);
    const auto* roll = engine.GetSystem<Quorvane::InputManager>()->FindBinding("C_Roll");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->mnType, 2);
    EXPECT_EQ(roll->mnAxis, 4);

    const auto& physics = *engine.GetSystem<Quorvane::PhysicsSystem>();
    EXPECT_EQ(physics.GetGravity(), 400.0f);
    EXPECT_EQ(physics.GetVelocityIterations(), 4);
    EXPECT_FLOAT_EQ(physics.GetSleepBias(), 0.97f);

    const auto& collision = *engine.GetSystem<Quorvane::CollisionSystem>();
    EXPECT_EQ(collision.GetLayerCell(31, 31), 1);
    EXPECT_EQ(collision.GetIgnoreMask(1u << 5), 0u);

    const auto& graphics = *engine.GetSystem<Quorvane::GraphicsSystem>();
    EXPECT_EQ(graphics.GetDrawMode(), 4);
    EXPECT_EQ(graphics.GetResolutionWidth(), 640.0f);
    EXPECT_EQ(graphics.GetResolutionHeight(), 360.0f);
    EXPECT_FLOAT_EQ(graphics.GetThreshold(), 0.958f);
    EXPECT_TRUE(graphics.GetVsync());

    EXPECT_EQ(engine.GetSystem<Quorvane::PostProcessSystem>()->GetSettingWord(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.GetSystem<Quorvane::DatabaseSystem>()->GetSheetNames(),
              (std::vector<std::string>{"Force_Skills.qdata", "Form_Skills.qdata", "Interactable.qdata"}));
    EXPECT_EQ(WarningsAboutTheFile(), 0u);
}

TEST_F(SettingsFileTest, CommittedLayerMatrixLetsTheGamesRaysMeetWhatTheyLookFor) {
    // Colliders: 0x1 and 0x100 walls and ground, 0x10 one-way platforms, 0x2 the
    // hero, 0x4 and 0x8 enemies, 0x40000000 a dying enemy, 0x80 the hero's hit
    // boxes, 0x4000 the level's trigger zones, 0x8000 a foreground passer's
    // trigger. Rays: 0x2000 sight and strikes, 0x40000000 the enemies' ground
    // rays, 0x1000000 the ground check.
    const auto& collision = *LoadReal(ReadFile(CommittedSettingsPath())).GetSystem<Quorvane::CollisionSystem>();
    struct Case {
        uint32_t mnCollider;
        uint32_t mnRay;
        bool mbHit;
    };
    const Case cases[] = {
        {0x1, 0x2000, true},           {0x100, 0x2000, true},          {0x2, 0x2000, true},
        {0x4, 0x2000, false},          {0x8, 0x2000, false},           {0x40000000, 0x2000, false},
        {0x1, 0x40000000, true},       {0x100, 0x40000000, true},      {0x10, 0x40000000, true},
        {0x2, 0x40000000, false},      {0x4, 0x40000000, false},       {0x40000000, 0x40000000, false},
        {0x1, 0x1000000, true},        {0x100, 0x1000000, true},       {0x10, 0x1000000, true},
        {0x2, 0x1000000, false},       {0x4, 0x1000000, false},
        // The enemies' rays look through hit boxes and trigger zones; the ground
        // rays still meet a zone as they met it on the ground layer.
        {0x80, 0x2000, false},         {0x4000, 0x2000, false},        {0x4000, 0x40000000, true},
        {0x4000, 0x1000000, true},
        // No ray meets a foreground passer's trigger.
        {0x8000, 0x2000, false},       {0x8000, 0x40000000, false},    {0x8000, 0x1000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!collision.ToIgnore(c.mnCollider, c.mnRay), c.mbHit) << std::hex << c.mnCollider << " " << c.mnRay;
    // A dying enemy still rests on the ground, whichever collider comes first in
    // the pair, and no longer blocks the hero or the living.
    for (uint32_t ground : {0x1u, 0x10u, 0x100u}) {
        EXPECT_FALSE(collision.ToIgnore(0x40000000, ground)) << ground;
        EXPECT_FALSE(collision.ToIgnore(ground, 0x40000000)) << ground;
    }
    EXPECT_TRUE(collision.ToIgnore(0x40000000, 0x2));
    EXPECT_TRUE(collision.ToIgnore(0x2, 0x40000000));
    // The slam rock (0x400) passes through the hero and its own hit box (0x80).
    EXPECT_TRUE(collision.ToIgnore(0x400, 0x2));
    EXPECT_TRUE(collision.ToIgnore(0x2, 0x400));
    EXPECT_TRUE(collision.ToIgnore(0x400, 0x80));
    EXPECT_TRUE(collision.ToIgnore(0x80, 0x400));
    EXPECT_FALSE(collision.ToIgnore(0x400, 0x1));
    // A trigger zone meets what the ground layer meets but the enemies' rays.
    for (uint32_t other = 1; other != 0; other <<= 1) {
        if (other == 0x2000 || other == 0x8000) continue;
        EXPECT_EQ(collision.ToIgnore(0x4000, other), collision.ToIgnore(0x1, other)) << std::hex << other;
    }
    // A foreground passer counts the hero's and the enemies' bodies only: not the
    // ground it stands on, the zones beside it or the hero's hit boxes.
    for (uint32_t body : {0x2u, 0x4u, 0x8u}) EXPECT_FALSE(collision.ToIgnore(0x8000, body)) << body;
    for (uint32_t other : {0x1u, 0x10u, 0x80u, 0x800u, 0x4000u, 0x8000u, 0x40000000u})
        EXPECT_TRUE(collision.ToIgnore(0x8000, other)) << std::hex << other;
    // The hero still meets enemies, the ground and the platforms.
    for (uint32_t other : {0x1u, 0x4u, 0x8u, 0x10u, 0x100u}) EXPECT_FALSE(collision.ToIgnore(0x2, other)) << other;
    // The matrix is symmetric.
    for (uint32_t i = 0; i < 32; ++i)
        for (uint32_t j = 0; j < 32; ++j) EXPECT_EQ(collision.GetLayerCell(i, j), collision.GetLayerCell(j, i)) << i << " " << j;
}

TEST_F(SettingsFileTest, CommittedFileWrittenBackIsByteForByteTheSame) {
    EngineCore& engine = LoadReal(ReadFile(CommittedSettingsPath()));
    const std::string strOut = (mDir.Path() / "Saved.quor").string();
    ASSERT_TRUE(engine.SaveSettingsFile(strOut));
    EXPECT_EQ(ReadFile(strOut), ReadFile(CommittedSettingsPath()));
}

TEST_F(SettingsFileTest, DefaultsWrittenOutReadBackAsTheDefaults) {
    // What the game would run with and without a file must be the same.
    mpEngine = std::make_unique<EngineCore>(nullptr);
    mpEngine->LoadSettings((mDir.Path() / "none.quor").string());
    const std::string strOut = (mDir.Path() / "Defaults.quor").string();
    ASSERT_TRUE(mpEngine->SaveSettingsFile(strOut));
    std::string strDefaults = ReadFile(strOut);
    std::string strCommitted = ReadFile(CommittedSettingsPath());
    // The committed file differs in four blocks only: the window (windowed, 1280 x
    // 720), the graphics (vertical sync on, 640 x 360 render targets), the layer
    // matrix and the game's data sheets, which only the file can give.
    auto blockValues = [](const std::string& text, const std::string& name) {
        const std::string start = "[START_" + name + "]\n";
        const size_t begin = text.find(start);
        const size_t end = text.find("\n[END_" + name + "]", begin);
        return begin == std::string::npos || end == std::string::npos
                   ? std::string()
                   : text.substr(begin + start.size(), end - begin - start.size());
    };
    EXPECT_EQ(blockValues(strCommitted, "WindowManager"), "0,113967104,262400,1280,720,");
    EXPECT_EQ(blockValues(strCommitted, "GraphicsSystem"), "4,-1,0,0.958,0,1,0,0.1,16,0,0,0,0,640,360,");
    for (const char* name : {"WindowManager", "GraphicsSystem", "CollisionSystem", "DatabaseSystem"}) {
        const std::string committed = blockValues(strCommitted, name);
        const std::string defaults = blockValues(strDefaults, name);
        ASSERT_FALSE(committed.empty()) << name;
        ASSERT_FALSE(defaults.empty()) << name;
        EXPECT_NE(committed, defaults) << name;
        strCommitted.replace(strCommitted.find(committed), committed.size(), defaults);
    }
    EXPECT_EQ(strDefaults, strCommitted);
}

TEST_F(SettingsFileTest, CarriageReturnLineFeedFileReadsLikeTheLineFeedFile) {
    std::string text = ReadFile(CommittedSettingsPath());
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EngineCore& engine = LoadReal(crlf);
    EXPECT_EQ(engine.GetSystem<TimeSystem>()->GetFixedStep(), 20000000);
    EXPECT_EQ(engine.GetSystem<WindowManager>()->GetWidth(), 1280);
    EXPECT_EQ(engine.GetSystem<Quorvane::InputManager>()->GetBindings().size(), 17u);
    EXPECT_FLOAT_EQ(engine.GetSystem<Quorvane::PhysicsSystem>()->GetSleepBias(), 0.97f);
    const std::string strOut = (mDir.Path() / "Saved.quor").string();
    ASSERT_TRUE(engine.SaveSettingsFile(strOut));
    EXPECT_EQ(ReadFile(strOut), text);
}

TEST_F(SettingsFileTest, EmptyBlocksReadZerosExceptWhereZeroWouldStallTheEngine) {
    EngineCore& engine = LoadReal(SettingsText(EmptyBlocks()));
    const TimeSystem& time = *engine.GetSystem<TimeSystem>();
    // Mended: a 0 step would hang the loop, a 0 frame time freeze fixed-frame mode.
    EXPECT_EQ(time.GetFixedStep(), TimeSystem::kDefaultFixedStep);
    EXPECT_EQ(time.GetFixedFrameNanoseconds(), TimeSystem::kDefaultFixedFrameNs);
    EXPECT_EQ(time.GetFixedFrameSeconds(), TimeSystem::kDefaultFixedFrameSeconds);
    EXPECT_FALSE(time.IsFixedFrame());
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    // Mended: a 0 x 0 window cannot be seen.
    const WindowManager& window = *engine.GetSystem<WindowManager>();
    EXPECT_EQ(window.GetWidth(), 1920);
    EXPECT_EQ(window.GetHeight(), 1080);
    // The rest reads 0, as the file says.
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.GetStyle(), 0u);
    EXPECT_TRUE(engine.GetSystem<Quorvane::InputManager>()->GetBindings().empty());
    // Mended: a gravity, speed limit or iteration count of 0 freezes the world, and
    // an empty layer matrix would make every layer ignore every other.
    EXPECT_EQ(engine.GetSystem<Quorvane::PhysicsSystem>()->GetGravity(), 400.0f);
    EXPECT_EQ(engine.GetSystem<Quorvane::PhysicsSystem>()->GetVelocityIterations(), 4);
    EXPECT_EQ(engine.GetSystem<Quorvane::CollisionSystem>()->GetLayerCell(0, 0), 1);
    EXPECT_EQ(engine.GetSystem<Quorvane::CollisionSystem>()->GetIgnoreMask(1), 0u);
    // Mended: graphics values missing from the block keep their defaults (a draw
    // mode of 0 would draw points), said once for the block.
    const auto& graphics = *engine.GetSystem<Quorvane::GraphicsSystem>();
    EXPECT_EQ(graphics.GetDrawMode(), 4);
    EXPECT_EQ(graphics.GetResolutionWidth(), 1920.0f);
    EXPECT_EQ(graphics.GetResolutionHeight(), 1080.0f);
    EXPECT_EQ(graphics.GetColliderColour().g, 1.0f);
    EXPECT_FLOAT_EQ(graphics.GetThreshold(), 0.958f);
    EXPECT_EQ(engine.GetSystem<Quorvane::PostProcessSystem>()->GetSettingWord(), 0u);
    EXPECT_TRUE(engine.GetSystem<Quorvane::DatabaseSystem>()->GetSheetNames().empty());
    // Each mended value says so once.
    EXPECT_EQ(WarningsAboutTheFile(), 7u);
}

TEST_F(SettingsFileTest, FileEndingAfterTheInputBlockReadsZerosForTheRestWithoutDefaults) {
    std::string text = ReadFile(CommittedSettingsPath());
    const size_t end = text.find("[END_InputManager]\n");
    ASSERT_NE(end, std::string::npos);
    text.resize(end + std::string("[END_InputManager]\n").size());

    RecordingSystems::Reset();
    LoadRecording(text);
    EXPECT_EQ(RecordingSystems::IndicesOf("LoadSettings"), AllIndices());
    EXPECT_TRUE(RecordingSystems::IndicesOf("LoadDefaults").empty());
    mpEngine.reset();

    EngineCore& engine = LoadReal(text);
    EXPECT_EQ(engine.GetSystem<Quorvane::InputManager>()->GetBindings().size(), 17u);
    EXPECT_EQ(engine.GetSystem<WindowManager>()->GetWidth(), 1920);
    EXPECT_EQ(engine.GetSystem<WindowManager>()->GetStyle(), 0u);
    EXPECT_EQ(engine.GetSystem<Quorvane::PhysicsSystem>()->GetGravity(), 400.0f);
}

TEST_F(SettingsFileTest, ShortBlocksLeaveTheirRemainingFieldsAtZero) {
    std::vector<std::string> lines = EmptyBlocks();
    lines[0] = "1,0.5,";            // the step and frame times are missing
    lines[2] = "1,113967104,";      // no extended style and no size
    lines[4] = "500,100,";          // two of eight physics values
    lines[8] = "1,2,1,2,3,4,5,6,7,8,9,10,0,0.5,"; // two framebuffer groups, then up to the threshold
    lines[13] = "3,\"Force_Skills\","; // a count larger than the names
    EngineCore& engine = LoadReal(SettingsText(lines));
    const TimeSystem& time = *engine.GetSystem<TimeSystem>();
    EXPECT_TRUE(time.IsFixedFrame());
    EXPECT_EQ(time.GetTimeScale(), 1.0f); // a loaded scale is always replaced
    EXPECT_EQ(time.GetFixedStep(), TimeSystem::kDefaultFixedStep);
    const WindowManager& window = *engine.GetSystem<WindowManager>();
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(window.GetStyle(), 113967104u);
    EXPECT_EQ(window.GetExStyle(), 0u);
    EXPECT_EQ(window.GetWidth(), 1920);
    const auto& physics = *engine.GetSystem<Quorvane::PhysicsSystem>();
    EXPECT_EQ(physics.GetGravity(), 500.0f);
    EXPECT_EQ(physics.GetMaxVelocity(), 100.0f);
    // The six missing values keep their defaults.
    EXPECT_FLOAT_EQ(physics.GetPenetrationSlop(), 0.01f);
    EXPECT_EQ(physics.GetVelocityIterations(), 4);
    EXPECT_EQ(physics.GetPositionIterations(), 4);
    EXPECT_FALSE(physics.GetDebugPrint());
    EXPECT_FLOAT_EQ(physics.GetSleepBias(), 0.97f);
    EXPECT_EQ(engine.GetSystem<Quorvane::DatabaseSystem>()->GetSheetNames(),
              std::vector<std::string>{"Force_Skills.qdata"});
    // The values present are read; the missing ones keep their defaults.
    const auto& graphics = *engine.GetSystem<Quorvane::GraphicsSystem>();
    EXPECT_EQ(graphics.GetDrawMode(), 1);
    EXPECT_EQ(graphics.GetThreshold(), 0.5f);
    EXPECT_EQ(graphics.GetColliderColour().g, 1.0f);
    EXPECT_FLOAT_EQ(graphics.GetColliderColour().a, 0.1f);
    EXPECT_FALSE(graphics.GetVsync());
    EXPECT_EQ(graphics.GetResolutionWidth(), 1920.0f);
    EXPECT_EQ(graphics.GetResolutionHeight(), 1080.0f);
}

TEST_F(SettingsFileTest, CompleteFileReadsExactlyAsWritten) {
    std::vector<std::string> lines = EmptyBlocks();
    lines[0] = "1,0.25,25000000,10000000,0.01,";
    lines[2] = "0,113967104,262400,1280,720,";
    std::string cells;
    for (int i = 0; i < 1024; ++i) cells += i == 1 * 32 + 4 ? "0," : "1,";
    lines[3] = cells;
    lines[4] = "9.81,100,0.5,8,6,1,2,0.5,";
    lines[13] = "2,\"Force_Skills\",\"Form_Skills.qdata\",";
    lines[8] = "1,-1,0,0.5,0.1,0.2,0.3,0.4,16,0.5,0.6,0.7,0.8,320,180,";
    lines[16] = "7,";
    EngineCore& engine = LoadReal(SettingsText(lines));
    const TimeSystem& time = *engine.GetSystem<TimeSystem>();
    EXPECT_TRUE(time.IsFixedFrame());
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    EXPECT_EQ(time.GetFixedStep(), 25000000);
    EXPECT_EQ(time.GetFixedFrameNanoseconds(), 10000000);
    EXPECT_FLOAT_EQ(time.GetFixedFrameSeconds(), 0.01f);
    const WindowManager& window = *engine.GetSystem<WindowManager>();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.GetWidth(), 1280);
    EXPECT_EQ(window.GetHeight(), 720);
    const auto& physics = *engine.GetSystem<Quorvane::PhysicsSystem>();
    EXPECT_FLOAT_EQ(physics.GetGravity(), 9.81f);
    EXPECT_EQ(physics.GetVelocityIterations(), 8);
    EXPECT_EQ(physics.GetPositionIterations(), 6);
    EXPECT_TRUE(physics.GetDebugPrint());
    const auto& collision = *engine.GetSystem<Quorvane::CollisionSystem>();
    EXPECT_EQ(collision.GetLayerCell(1, 4), 0);
    EXPECT_EQ(collision.GetLayerCell(4, 1), 1);
    EXPECT_EQ(collision.GetIgnoreMask(1u << 1), 1u << 4);
    EXPECT_EQ(engine.GetSystem<Quorvane::DatabaseSystem>()->GetSheetNames(),
              (std::vector<std::string>{"Force_Skills.qdata", "Form_Skills.qdata"}));
    EXPECT_EQ(engine.GetSystem<Quorvane::PostProcessSystem>()->GetSettingWord(), 7u);
    const auto& graphics = *engine.GetSystem<Quorvane::GraphicsSystem>();
    EXPECT_EQ(graphics.GetDrawMode(), 1);
    EXPECT_EQ(graphics.GetThreshold(), 0.5f);
    EXPECT_EQ(graphics.GetColliderColour().r, 0.1f);
    EXPECT_EQ(graphics.GetColliderColour().a, 0.4f);
    EXPECT_TRUE(graphics.GetVsync());
    EXPECT_EQ(graphics.GetSpareColour().g, 0.6f);
    EXPECT_EQ(graphics.GetSpareColour().a, 0.8f);
    EXPECT_EQ(graphics.GetResolutionWidth(), 320.0f);
    EXPECT_EQ(graphics.GetResolutionHeight(), 180.0f);
    EXPECT_EQ(WarningsAboutTheFile(), 0u);
}

TEST_F(SettingsFileTest, StepsThatWouldHangTheLoopAreReplaced) {
    for (const char* step : {"0", "-20000000", "1", "999999"}) {
        std::vector<std::string> lines = EmptyBlocks();
        lines[0] = std::string("0,1,") + step + ",16666667,0.0166667,";
        EngineCore& engine = LoadReal(SettingsText(lines));
        EXPECT_EQ(engine.GetSystem<TimeSystem>()->GetFixedStep(), TimeSystem::kDefaultFixedStep) << step;
        mpEngine->Shutdown();
        mpEngine.reset();
    }
}

TEST_F(SettingsFileTest, HugeCountsInADamagedFileEndAtTheEndOfTheBlock) {
    std::vector<std::string> lines = EmptyBlocks();
    lines[1] = "2147483647,\"Jump\",\"a\",\"b\",32,0,0,0,3,0.01,3,0,0,0,0,";
    lines[8] = "4,2147483647,";
    lines[13] = "18446744073709551615,\"One\",";
    EngineCore& engine = LoadReal(SettingsText(lines));
    EXPECT_NE(engine.GetSystem<Quorvane::InputManager>()->FindBinding("Jump"), nullptr);
    EXPECT_EQ(engine.GetSystem<Quorvane::DatabaseSystem>()->GetSheetNames(), std::vector<std::string>{"One.qdata"});
}

namespace {

// One typo in the committed file: what it replaces, and the line it is on.
struct BadValueCase {
    const char* mpWhat;
    const char* mpFind;
    const char* mpReplace;
    const char* mpBadText;
    size_t mnLine;
};

const BadValueCase kBadValues[] = {
    {"fixed step", "\n0,1,20000000,", "\n0,1,2x0000000,", "2x0000000", 3},
    {"Jump's key", "\"Jump\",\"Description for Positive Button\",\"Description for Negative Button\",32,",
     "\"Jump\",\"Description for Positive Button\",\"Description for Negative Button\",3z2,", "3z2", 6},
    {"window style", "[START_WindowManager]\n0,113967104,", "[START_WindowManager]\n0,0x6CB0000,", "0x6CB0000", 9},
    {"layer cell", "[START_CollisionSystem]\n1,", "[START_CollisionSystem]\nl,", "l", 12},
};

} // namespace

TEST_F(SettingsFileTest, OneBadValueKeepsItsDefaultAndEveryOtherValueOfTheFile) {
    // The layer matrix as the committed file has it.
    const auto& committed = *LoadReal(ReadFile(CommittedSettingsPath())).GetSystem<Quorvane::CollisionSystem>();
    const int nCell00 = committed.GetLayerCell(0, 0);
    const uint32_t nMask1 = committed.GetIgnoreMask(1u);
    const int nCell3131 = committed.GetLayerCell(31, 31);
    mpEngine->Shutdown();
    mpEngine.reset();
    for (const BadValueCase& c : kBadValues) {
        std::string text = ReadFile(CommittedSettingsPath());
        const size_t at = text.find(c.mpFind);
        ASSERT_NE(at, std::string::npos) << c.mpWhat;
        text.replace(at, std::string(c.mpFind).size(), c.mpReplace);
        gLog.clear();
        EngineCore& engine = LoadReal(text);

        // The bad value keeps its default...
        const TimeSystem& time = *engine.GetSystem<TimeSystem>();
        EXPECT_EQ(time.GetFixedStep(), 20000000) << c.mpWhat;
        const auto& input = *engine.GetSystem<Quorvane::InputManager>();
        const auto* jump = input.FindBinding("Jump");
        ASSERT_NE(jump, nullptr) << c.mpWhat;
        EXPECT_EQ(jump->mePositive, KEYBOARD_SPACEBAR) << c.mpWhat;
        EXPECT_EQ(jump->meAltPositive, XBUTTON_A) << c.mpWhat;
        const WindowManager& window = *engine.GetSystem<WindowManager>();
        EXPECT_EQ(window.GetStyle(), 0x06CB0000u) << c.mpWhat;
        // ...and everything after it reads as written.
        EXPECT_EQ(time.GetFixedFrameNanoseconds(), 16666667) << c.mpWhat;
        EXPECT_EQ(input.GetBindings().size(), 17u) << c.mpWhat;
        const auto* vertical = input.FindBinding("Vertical");
        ASSERT_NE(vertical, nullptr) << c.mpWhat;
        EXPECT_EQ(vertical->meAltNegative, XBUTTON_DPAD_DOWN) << c.mpWhat;
        EXPECT_FALSE(window.IsFullscreen()) << c.mpWhat;
        EXPECT_EQ(window.GetExStyle(), 0x00040100u) << c.mpWhat;
        EXPECT_EQ(window.GetHeight(), 720) << c.mpWhat;
        // (The bad cell is the first one, which the committed file sets to 1, the default.)
        EXPECT_EQ(engine.GetSystem<Quorvane::CollisionSystem>()->GetLayerCell(0, 0), nCell00) << c.mpWhat;
        EXPECT_EQ(engine.GetSystem<Quorvane::CollisionSystem>()->GetIgnoreMask(1u), nMask1) << c.mpWhat;
        EXPECT_EQ(engine.GetSystem<Quorvane::CollisionSystem>()->GetLayerCell(31, 31), nCell3131) << c.mpWhat;
        EXPECT_FLOAT_EQ(engine.GetSystem<Quorvane::PhysicsSystem>()->GetSleepBias(), 0.97f) << c.mpWhat;
        EXPECT_FLOAT_EQ(engine.GetSystem<Quorvane::GraphicsSystem>()->GetThreshold(), 0.958f) << c.mpWhat;
        EXPECT_EQ(engine.GetSystem<Quorvane::PostProcessSystem>()->GetSettingWord(), 0xFFFFFFFFu) << c.mpWhat;

        // One warning, naming the file, the line and the text.
        ASSERT_EQ(WarningsAboutTheFile(), 1u) << c.mpWhat;
        std::string warning;
        for (const std::string& line : gLog)
            if (line.rfind(mSettingsPath + ":", 0) == 0) warning = line;
        EXPECT_EQ(warning.rfind(mSettingsPath + ":" + std::to_string(c.mnLine) + ":", 0), 0u) << warning;
        EXPECT_NE(warning.find(std::string("\"") + c.mpBadText + "\""), std::string::npos) << warning;

        mpEngine->Shutdown();
        mpEngine.reset();
    }
}
