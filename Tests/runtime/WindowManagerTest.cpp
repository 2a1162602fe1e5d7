// The WindowManager on the fake platform: the window it makes and shows, sizing
// on maximise and restore, the 60 key-downs a frame, and the system messages it
// hands to the engine (close and Alt+F4 quit, F4 alone does not).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeWindow.h"
#include "platform/PlatformVirtualKey.h"
#include "runtime/EngineCore.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/WindowManager.h"
#include "support/TempDir.h"

using Quorvane::EngineCore;
using Quorvane::PlatformFakeWindow;
using Quorvane::WindowManager;

namespace {

// Starts a whole engine on the fake platform, injects platform events, runs frames and compares
// the engine's view of its window with the fake window's own state. This helper builds a settings
// text of 19 blocks in which only the third has content, ending in the client size. Start passes
// such a text through a temporary file. Events need a frame to be pumped, and quit messages are
// delivered one frame after that, so the number of RunFrame calls matters in these tests.
std::string WindowedSettings(int width, int height) {
    std::string text = "\"SENTRY\",[START_Settings]\n";
    for (int i = 0; i < 19; ++i) {
        text += "[START_Block]\n";
        if (i == 2) text += "0,113967104,262400," + std::to_string(width) + "," + std::to_string(height) + ",";
        text += "\n[END_Block]\n";
    }
    return text;
}

void Quiet(const std::string&) {}

// The game's systems on the fake platform, started as ExecuteGame starts them.
class WindowManagerTest : public ::testing::Test {
protected:
    // Without a text, the path names a file that Start never writes, so the engine runs on its
    // defaults. The settings must be loaded between PreInit and Init, because the window exists
    // from PreInit but gets its size later.
    void Start(const std::string& settings = "") {
        mpEngine = std::make_unique<EngineCore>(nullptr);
        Quorvane::LoggerSystem::GetInstance()->SetOutput(&Quiet);
        mpEngine->PreInit();
        if (settings.empty())
            mpEngine->LoadSettings((mDir.Path() / "none.quor").string());
        else
            mpEngine->LoadSettings(mDir.Write("Settings.quor", settings).string());
        mpEngine->Init();
        mpEngine->PostInit();
        // Drops whatever start-up put in the event queue, so the first frame of a test handles
        // only what the test injects.
        mPlatform.ClearEvents();
    }

    // Tolerates a missing engine, because one test resets it itself and another calls TearDown by
    // hand before a second Start.
    void TearDown() override {
        if (mpEngine) mpEngine->Shutdown();
        mpEngine.reset();
    }

    // Needs a running engine: once ExecuteGame has returned, GetSystem gives nullptr and this must
    // not be called.
    WindowManager& Manager() { return *mpEngine->GetSystem<WindowManager>(); }
    Quorvane::Window& GameWindow() { return *Manager().GetWindow(0); }
    PlatformFakeWindow& FakeWindow() { return *mPlatform.GetWindows().at(0); }

    Quorvane::PlatformFake mPlatform;
    QuorvaneTest::TempDir mDir;
    std::unique_ptr<EngineCore> mpEngine;
};

} // namespace

// Stops after PreInit instead of using Start, since the later steps make the window visible.
TEST_F(WindowManagerTest, PreInitCreatesOneHiddenWindowAndHidesTheCursor) {
    mpEngine = std::make_unique<EngineCore>(nullptr);
    mpEngine->PreInit();
    ASSERT_EQ(mPlatform.GetWindows().size(), 1u);
    EXPECT_FALSE(FakeWindow().IsVisible());
    EXPECT_FALSE(mPlatform.IsCursorVisible());
    EXPECT_EQ(Manager().GetWindowCount(), 1u);
}

TEST_F(WindowManagerTest, DefaultsShowAFullScreenWindowOverTheScreen) {
    Start();
    EXPECT_TRUE(FakeWindow().IsVisible());
    EXPECT_TRUE(FakeWindow().IsFullscreen());
    EXPECT_TRUE(GameWindow().IsFullscreen());
    EXPECT_EQ(GameWindow().GetClientWidth(), 1920);
    EXPECT_EQ(GameWindow().GetClientHeight(), 1080);
    EXPECT_EQ(Manager().GetWidth(), 1920);
    EXPECT_EQ(Manager().GetHeight(), 1080);
}

TEST_F(WindowManagerTest, WindowedSettingsGiveThatClientAreaCentredOnTheScreen) {
    Start(WindowedSettings(1280, 720));
    int32_t width = 0, height = 0, x = 0, y = 0;
    FakeWindow().GetClientSize(width, height);
    FakeWindow().GetPosition(x, y);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_TRUE(FakeWindow().IsVisible());
    EXPECT_FALSE(FakeWindow().IsFullscreen());
    EXPECT_TRUE(FakeWindow().IsBordered());
    EXPECT_EQ(GameWindow().GetClientWidth(), 1280);
    // The fake reports the position of the client area, so the frame is subtracted below to get
    // the outer corner. The frame has a side on the left, right and bottom, and the caption on
    // top.
    EXPECT_EQ(GameWindow().GetClientHeight(), 720);
    // The outer window, frame included, sits in the middle of the 1920 x 1080 screen.
    const int32_t outerWidth = 1280 + 2 * PlatformFakeWindow::kFrameSide;
    const int32_t outerHeight = 720 + PlatformFakeWindow::kFrameCaption + PlatformFakeWindow::kFrameSide;
    EXPECT_EQ(GameWindow().GetWindowWidth(), outerWidth);
    EXPECT_EQ(GameWindow().GetWindowHeight(), outerHeight);
    EXPECT_EQ(x - PlatformFakeWindow::kFrameSide, (1920 - outerWidth) / 2);
    EXPECT_EQ(y - PlatformFakeWindow::kFrameCaption, (1080 - outerHeight) / 2);
    // After PostInit the manager holds the screen size.
    EXPECT_EQ(Manager().GetWidth(), 1920);
}

// The height is the tighter limit: 662 / 1080 is about 0.613, against 1272 / 1920 = 0.6625. The
// width becomes 662 * 1920 / 1080 = 1176.9, cut to 1176.
TEST_F(WindowManagerTest, AWindowTooBigForTheDisplayIsShrunkToItsWorkAreaKeepingItsShape) {
    mPlatform.SetScreenBounds({0, 0, 1280, 720});
    mPlatform.SetWorkArea({0, 0, 1280, 690});
    Start(WindowedSettings(1920, 1080));
    // The frame is taken off the work area first: 1272 x 662 is left for the client.
    int32_t width = 0, height = 0, x = 0, y = 0;
    FakeWindow().GetClientSize(width, height);
    EXPECT_EQ(width, 1176);
    EXPECT_EQ(height, 662);
    EXPECT_EQ(GameWindow().GetClientWidth(), 1176);
    EXPECT_EQ(GameWindow().GetClientHeight(), 662);
    EXPECT_LE(GameWindow().GetWindowWidth(), 1280);
    EXPECT_LE(GameWindow().GetWindowHeight(), 690);
    FakeWindow().GetPosition(x, y);
    EXPECT_GE(x - PlatformFakeWindow::kFrameSide, 0);
    EXPECT_GE(y - PlatformFakeWindow::kFrameCaption, 0);
}

// The second half starts a full-screen window of 1280 x 720. With a frame added it would exceed
// the work area, so an unchanged size shows that no fitting took place.
TEST_F(WindowManagerTest, AWindowThatFitsKeepsItsSizeAndFullScreenIsNotFitted) {
    mPlatform.SetScreenBounds({0, 0, 1280, 720});
    mPlatform.SetWorkArea({0, 0, 1280, 720});
    Start(WindowedSettings(640, 360));
    EXPECT_EQ(GameWindow().GetClientWidth(), 640);
    EXPECT_EQ(GameWindow().GetClientHeight(), 360);
    TearDown();
    Start();
    EXPECT_TRUE(GameWindow().IsFullscreen());
    EXPECT_EQ(GameWindow().GetClientWidth(), 1280);
    EXPECT_EQ(GameWindow().GetClientHeight(), 720);
}

TEST(WindowManagerFit, TheLargestSizeOfTheSameShapeThatFits) {
    struct Case {
        int32_t w, h, areaW, areaH, fitW, fitH;
    };
    // Results are rounded down: 1040 * 1920 / 1080 = 1848.9 gives 1848, and 1000 * 1080 / 1920 =
    // 562.5 gives 562. In the last case the height would be 100 / 5000 = 0.02, which is raised to
    // 1.
    const Case cases[] = {
        {1920, 1080, 1920, 1080, 1920, 1080}, // fits exactly
        {1280, 720, 1920, 1040, 1280, 720},   // fits with room
        {1920, 1080, 1280, 720, 1280, 720},   // both ratios alike
        {1920, 1080, 1920, 1040, 1848, 1040}, // too tall
        {1920, 1080, 1000, 1040, 1000, 562},  // too wide
        {100, 100, 0, 0, 100, 100},           // no area known: unchanged
        {5000, 1, 100, 100, 100, 1},          // never below one pixel
    };
    for (const Case& c : cases) {
        // Copies, because FitClientSize writes its result over its arguments while the failure
        // text still needs the original size.
        int32_t w = c.w, h = c.h;
        WindowManager::FitClientSize(w, h, c.areaW, c.areaH);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    }
}

// Each change of the fake window reaches the engine as an event, so a frame must run before the
// engine's size is read.
TEST_F(WindowManagerTest, MaximiseThenRestoreGivesBackTheClientSize) {
    Start(WindowedSettings(1280, 720));
    FakeWindow().Maximise();
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetClientWidth(), 1920);
    EXPECT_EQ(GameWindow().GetClientHeight(), 1040); // the work area
    FakeWindow().Restore();
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetClientWidth(), 1280);
    EXPECT_EQ(GameWindow().GetClientHeight(), 720);
}

// A restore event may arrive with no earlier maximise, and so with no size saved by one. The
// current client size has to survive it.
TEST_F(WindowManagerTest, RestoreWithoutAMaximiseChangesNothing) {
    Start(WindowedSettings(1280, 720));
    mPlatform.InjectRestored();
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetClientWidth(), 1280);
    EXPECT_EQ(GameWindow().GetClientHeight(), 720);
}

// No frame runs here: ToggleFullscreen changes the size before it returns, in both directions.
TEST_F(WindowManagerTest, LeavingFullScreenGivesBackTheWindowedSize) {
    Start(WindowedSettings(1280, 720));
    Manager().ToggleFullscreen(true);
    EXPECT_EQ(GameWindow().GetClientWidth(), 1920);
    Manager().ToggleFullscreen(false);
    int32_t width = 0, height = 0;
    FakeWindow().GetClientSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_FALSE(FakeWindow().IsFullscreen());
    EXPECT_TRUE(FakeWindow().IsVisible());
}

// The pending keys are those of the latest frame, not a running total. Of 61 key-downs the first
// frame takes 60, the second holds just the remaining 1, and the third is empty.
TEST_F(WindowManagerTest, SixtyKeyDownsArePumpedPerFrameAndTheRestWait) {
    Start();
    for (int i = 0; i < 61; ++i) mPlatform.InjectKeyDown(Quorvane::eVirtualKey_Space, i > 0);
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetPendingKeys(), 60u);
    EXPECT_EQ(GameWindow().GetKey(0), Quorvane::eVirtualKey_Space);
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetPendingKeys(), 1u);
    mpEngine->RunFrame();
    EXPECT_EQ(GameWindow().GetPendingKeys(), 0u);
}

TEST_F(WindowManagerTest, CloseRequestQuitsAtTheNextFrame) {
    Start();
    mPlatform.InjectClose();
    mpEngine->RunFrame(); // pumped in this frame's Update
    EXPECT_FALSE(mpEngine->GetQuitState());
    mpEngine->RunFrame(); // delivered at the start of the next
    EXPECT_TRUE(mpEngine->GetQuitState());
    // The window stays until the engine ends.
    EXPECT_TRUE(FakeWindow().IsVisible());
}

TEST_F(WindowManagerTest, AltF4QuitsAndF4AloneDoesNot) {
    Start();
    mPlatform.InjectKeyPress(Quorvane::eVirtualKey_F4);
    // A quit takes two frames to show, one to pump and one to deliver, so three frames leave room
    // for a wrong quit message to arrive.
    for (int i = 0; i < 3; ++i) mpEngine->RunFrame();
    EXPECT_FALSE(mpEngine->GetQuitState());

    mPlatform.InjectAltF4();
    mpEngine->RunFrame();
    mpEngine->RunFrame();
    EXPECT_TRUE(mpEngine->GetQuitState());
}

// Holds Alt while another function key is pressed, then loses and regains the focus. Neither the
// modifier alone nor the focus change may count as a request to quit.
TEST_F(WindowManagerTest, OtherAltKeysDoNotQuit) {
    Start();
    mPlatform.InjectKeyDown(Quorvane::eVirtualKey_LeftAlt);
    mPlatform.InjectKeyPress(uint16_t(Quorvane::eVirtualKey_F1 + 2));
    mPlatform.InjectKeyUp(Quorvane::eVirtualKey_LeftAlt);
    mPlatform.InjectFocusLost();
    mPlatform.InjectFocusGained();
    for (int i = 0; i < 3; ++i) mpEngine->RunFrame();
    EXPECT_FALSE(mpEngine->GetQuitState());
}

// Calls the phases one by one, because RunFrame would also run PostUpdate and clear the wheel
// before it could be read. A raw delta of 120 is one notch and reads as 1.0.
TEST_F(WindowManagerTest, WheelOfAFrameReachesTheInputManagerUntilItsPostUpdate) {
    Start();
    mPlatform.InjectMouseWheel(120);
    // Update pumps the wheel into the slot; PostUpdate of the InputManager clears it.
    mpEngine->FixedUpdate();
    mpEngine->Update();
    EXPECT_FLOAT_EQ(mpEngine->GetSystem<Quorvane::InputManager>()->GetMouseWheel(), 1.0f);
    mpEngine->PostUpdate();
    EXPECT_FLOAT_EQ(mpEngine->GetSystem<Quorvane::InputManager>()->GetMouseWheel(), 0.0f);
}

TEST_F(WindowManagerTest, ExecuteGameOnTheFakePlatformEndsOnAClose) {
    mpEngine = std::make_unique<EngineCore>(nullptr);
    Quorvane::LoggerSystem::GetInstance()->SetOutput(&Quiet);
    // Injected before the engine starts, so the event has to survive start-up. Without it, nothing
    // in this test would end the game loop.
    mPlatform.InjectClose();
    mpEngine->ExecuteGame();
    EXPECT_TRUE(mpEngine->GetQuitState());
    EXPECT_EQ(mpEngine->GetSystem<WindowManager>(), nullptr);
    EXPECT_TRUE(mPlatform.GetWindows().empty());
    // ExecuteGame has already shut the systems down. Dropping the engine here keeps TearDown from
    // calling Shutdown again.
    mpEngine.reset();
}

TEST(WindowManagerDeathTest, NoWindowEndsTheProgramWithALogLine) {
    // The threadsafe style runs the statement in a newly started process. The Quiet output set by
    // earlier tests is therefore not in force there, and the log line can reach the error stream
    // that EXPECT_EXIT matches.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The platform and engine are created inside the statement, so they exist only in the child
    // process. PreInit alone must end it, with the failure code.
    EXPECT_EXIT(
        {
            Quorvane::PlatformFake platform;
            platform.SetWindowCreationFails(true);
            EngineCore engine(nullptr);
            engine.PreInit();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "game window could not be created");
}
