// The SDL back end against a real X display (Xvfb in the test runs): a real window,
// and SDL events pushed into SDL's own queue coming out of the pump as the engine's
// messages and virtual-key codes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/sdl/PlatformSdl.h"
#include "support/GLTestContext.h"
#include "support/RecordingEventSink.h"

using namespace Quorvane;
using QuorvaneTest::KeepLoadedLibraries;
using QuorvaneTest::RecordingEventSink;
using Log = std::vector<std::string>;

namespace {

// Gives each test a fresh window and an empty SDL queue. Tests push SDL events, call Pump, and
// compare what the recording sink received; the platform itself is shared by all of them.
class PlatformWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests look into SDL directly, so another back end would make them meaningless.
        ASSERT_STREQ(Platform::Get().GetName(), "sdl");
        PlatformWindowDesc desc;
        desc.mStrTitle = "Quorvane test";
        desc.mnWidth = 640;
        desc.mnHeight = 360;
        desc.mnX = PlatformWindowDesc::kPositionCentred;
        desc.mnY = PlatformWindowDesc::kPositionCentred;
        mWindow = Platform::Get().CreateWindow(desc);
        // A machine without a display is not an error, so the test is skipped. The skip returns
        // from here, and gtest then does not run the test body.
        if (!mWindow) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        KeepLoadedLibraries();
        Drain();
    }

    // Lets the window system's own events (map, expose, ...) pass, then empties the
    // queue, so that what the test pushes is what comes out first.
    void Drain() {
        // Window events arrive from the X server in their own time, so one round of pumping could
        // miss some.
        for (int i = 0; i < 5; ++i) {
            SDL_PumpEvents();
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The keyboard belongs to the shared platform, so keys left down by an earlier test would
        // otherwise still read as down.
        Platform::Get().GetKeyboard().ReleaseAll();
    }

    // The key code (what the layout makes of a key) and the scancode (where the key sits) are
    // passed separately, so a test can describe a layout in which they differ. SDL_PushEvent
    // returns 1 when the event was queued, and 0 or less when it was filtered out or failed.
    static void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // The two data values matter for size events, where they carry the new width and height.
    static void PushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // The first entries of the log must be the expected ones (the window system may
    // add its own afterwards).
    void ExpectLogStartsWith(const Log& expected) {
        // The size is checked first because the line below would otherwise form an iterator past
        // the end of the log.
        ASSERT_GE(mSink.mLog.size(), expected.size()) << ::testing::PrintToString(mSink.mLog);
        EXPECT_EQ(Log(mSink.mLog.begin(), mSink.mLog.begin() + static_cast<long>(expected.size())), expected);
    }

    // Returns the number of key-downs handled, not the number of events.
    int Pump() { return Platform::Get().GetEvents().Pump(&mSink); }
    PlatformKeyboard& Keys() { return Platform::Get().GetKeyboard(); }

    std::unique_ptr<PlatformWindow> mWindow;
    RecordingEventSink mSink;
};

} // namespace

TEST_F(PlatformWindowFixture, CreatesAnOpenGLCapableWindowOfTheClientSize) {
    auto* sdlWindow = static_cast<SDL_Window*>(mWindow->GetNativeHandle());
    ASSERT_NE(sdlWindow, nullptr);
    // SDL wants the OpenGL flag when a window is created, so it has to be there before any context
    // is asked for.
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Quorvane test");
    // Windows start hidden, and Show has to be called to make them appear.
    EXPECT_FALSE(mWindow->IsVisible());
    int32_t w = 0, h = 0;
    mWindow->GetClientSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);

    mWindow->Show();
    EXPECT_TRUE(mWindow->IsVisible());
    mWindow->SetClientSize(800, 600);
    mWindow->GetClientSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    mWindow->SetTitle("Renamed");
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Renamed");
    mWindow->Hide();
    EXPECT_FALSE(mWindow->IsVisible());
}

TEST_F(PlatformWindowFixture, ScreenMetricsAndWorkArea) {
    const PlatformRect screen = Platform::Get().GetScreenBounds();
    const PlatformRect area = Platform::Get().GetWorkArea();
    EXPECT_GT(screen.mnWidth, 0);
    EXPECT_GT(screen.mnHeight, 0);
    EXPECT_GT(area.mnWidth, 0);
    // Panels and docks may take a part of the screen, so the work area can be smaller but not
    // larger.
    EXPECT_LE(area.mnWidth, screen.mnWidth);
    EXPECT_LE(area.mnHeight, screen.mnHeight);
}

TEST_F(PlatformWindowFixture, FullScreenCanBeEnteredAndLeft) {
    mWindow->Show();
    mWindow->SetFullscreen(true);
    EXPECT_TRUE(mWindow->IsFullscreen());
    mWindow->SetFullscreen(false);
    EXPECT_FALSE(mWindow->IsFullscreen());
    int32_t w = 0, h = 0;
    mWindow->GetClientSize(w, h);
    // Leaving full screen has to bring back the size from before it.
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

TEST_F(PlatformWindowFixture, CursorCanBeHidden) {
    Platform::Get().SetCursorVisible(false);
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // The cursor state belongs to the whole process, so it is put back for the tests that follow.
    Platform::Get().SetCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Log entries read "key code" for a key-down and "msg number parameter" for a system message. Key
// 18 is Alt, 115 is F4, message 6 is a close and message 5 is the release of a system key.
TEST_F(PlatformWindowFixture, PushedAltF4ComesOutAsACloseAndSystemKeyF4) {
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, true);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, true);
    // Releasing Alt gives message 5 with 18. The F4 release after it gives nothing, because Alt is
    // no longer held, so a close that waited for that release would be lost.
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, false);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, false);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, true);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, false);
    Pump();
    // F4 going down with Alt held is a close, even with Alt released first; the
    // lone F4 at the end is a key-down and nothing else.
    ExpectLogStartsWith({"key 18", "key 115", "msg 6 0", "msg 5 18", "key 115"});
    // The log check covers just the first entries. This count shows that neither F4 release added
    // a message.
    EXPECT_EQ(mSink.mMessages.size(), 2u);
}

// A gain or loss of focus gives two messages each: number 4 first, then 0 for gained or 1 for
// lost. The size and state events reach the sink as calls of their own.
TEST_F(PlatformWindowFixture, PushedWindowEventsComeOutAsSystemMessages) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1040);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing the window and SDL's request to quit the program both come out as message 6, so this
    // sequence ends with two of them.
    SDL_PushEvent(&quit);
    Pump();
    ExpectLogStartsWith(
        {"msg 4 0", "msg 0 0", "msg 4 0", "msg 1 0", "max", "size 1920x1040", "restore", "msg 6 0", "msg 6 0"});
}

TEST_F(PlatformWindowFixture, PushedKeysSetTheVirtualKeyState) {
    PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true);
    // The key sits where Q is on a US keyboard but types A. The virtual key has to follow the
    // letter, so 'A' is down and 'Q' is not.
    PushKey(SDLK_a, SDL_SCANCODE_Q, true); // AZERTY's A
    PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
    PushKey(SDLK_KP_7, SDL_SCANCODE_KP_7, true);
    Pump();
    // Right Shift sets two codes, 0x10 for either Shift and 0xA1 for the right one. 0x20 is the
    // space bar and 0x67 is 7 on the number pad.
    for (int code : {0x10, 0xA1, int('A'), 0x20, 0x67}) {
        EXPECT_TRUE(Keys().IsDown(code)) << code;
    }
    // 0xA0 is the left Shift, which nobody pressed.
    EXPECT_FALSE(Keys().IsDown(0xA0));
    EXPECT_FALSE(Keys().IsDown('Q'));
    PushKey(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false);
    PushKey(SDLK_a, SDL_SCANCODE_Q, false);
    Pump();
    // The common Shift code clears as well, since no other Shift is held.
    EXPECT_FALSE(Keys().IsDown(0x10));
    EXPECT_FALSE(Keys().IsDown('A'));
    // Space was not released, and key state lasts from one pump to the next.
    EXPECT_TRUE(Keys().IsDown(0x20));
}

TEST_F(PlatformWindowFixture, PushedMouseEventsGiveButtonsCursorAndWheel) {
    int32_t slot = 0;
    // The shared event object keeps this pointer to a local variable, so it has to be taken back
    // before the test returns.
    Platform::Get().GetEvents().SetWheelSlot(&slot);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 100;
    event.motion.y = 50;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.state = SDL_PRESSED;
    // The button event carries its own position, and the cursor follows it: it ends at 110, 60 and
    // not at the 100, 50 of the motion event.
    event.button.x = 110;
    event.button.y = 60;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_X2;
    event.button.x = 110;
    event.button.y = 60;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
    // The same event is changed and pushed again, which works because SDL copies it into its
    // queue.
    event.wheel.y = 1;
    // A flipped wheel reports the opposite sign, so one step up is turned into -120.
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&event);
    event.wheel.y = 0;
    // A wheel with fine steps can report 0 whole steps and a fraction. One step is worth 120, so
    // half a step gives 60 instead of being lost.
    event.wheel.preciseY = 0.5f;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
    Pump();
    Platform::Get().GetEvents().SetWheelSlot(nullptr);

    // 2 is the right button, 6 the second extra button and 1 the left button, as in the Windows
    // virtual-key codes.
    EXPECT_TRUE(Keys().IsDown(2));
    EXPECT_TRUE(Keys().IsDown(6));
    EXPECT_FALSE(Keys().IsDown(1));
    EXPECT_EQ(Keys().GetCursorX(), 110);
    EXPECT_EQ(Keys().GetCursorY(), 60);
    ExpectLogStartsWith({"wheel 120", "wheel -120", "wheel 60"});
    EXPECT_EQ(slot, 60);
}

TEST_F(PlatformWindowFixture, AtMostSixtyKeyDownsPerPump) {
    for (int i = 0; i < 61; ++i) {
        // The first press is a fresh one and the other 60 are repeats; repeats count towards the
        // limit too.
        PushKey(SDLK_x, SDL_SCANCODE_X, true, i > 0);
    }
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The pump stops at the sixtieth key-down. The last key and the close behind it stay in SDL's
    // queue, in order, for the next call.
    EXPECT_EQ(Pump(), 60);
    EXPECT_EQ(mSink.mKeyDowns.size(), 60u);
    EXPECT_TRUE(mSink.mMessages.empty());
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(mSink.mKeyDowns.size(), 61u);
    ASSERT_FALSE(mSink.mMessages.empty());
    EXPECT_EQ(mSink.mMessages[0], (std::pair<uint32_t, size_t>{6, 0}));
}

TEST_F(PlatformWindowFixture, ObserversSeeEverySdlEventThePumpTakes) {
    auto* sdl = dynamic_cast<PlatformSdl*>(&Platform::Get());
    ASSERT_NE(sdl, nullptr);
    int seen = 0;
    // The lambda captures nothing, so the counter reaches it through the user pointer.
    auto observer = [](const SDL_Event& event, void* user) {
        // The window system may add events of its own, so other types are left out of the count.
        if (event.type == SDL_USEREVENT) {
            ++*static_cast<int*>(user);
        }
    };
    sdl->AddSdlEventObserver(observer, &seen);
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    SDL_PushEvent(&event);
    Pump();
    // Removal names the same function and user pointer as the registration. The counter is a local
    // variable, so the observer has to go before the test ends.
    sdl->RemoveSdlEventObserver(observer, &seen);
    SDL_PushEvent(&event);
    Pump();
    EXPECT_EQ(seen, 2);
    // An event type the pump has no use for must not turn into a close.
    EXPECT_TRUE(mSink.mLog.empty() || mSink.mLog.front() != "msg 6 0");
}

TEST_F(PlatformWindowFixture, MakesACurrentCoreContextOfTheAskedVersion) {
    // Creating the window makes no context; that is a separate step which may fail.
    ASSERT_EQ(mWindow->GetGLContext(), nullptr);
    ASSERT_TRUE(mWindow->CreateGLContext(4, 5, true)) << mWindow->GetGLError();
    void* context = mWindow->GetGLContext();
    ASSERT_NE(context, nullptr);
    // The new context is current on this thread at once, with no call to MakeGLCurrent.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    int32_t w = 0, h = 0;
    mWindow->GetGLDrawableSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    mWindow->SwapGLBuffers();
    EXPECT_TRUE(mWindow->MakeGLCurrent());

    mWindow->DestroyGLContext();
    EXPECT_EQ(mWindow->GetGLContext(), nullptr);
    // The context is released as well as deleted, so SDL does not go on naming a dead one as
    // current.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // With no context left, making it current reports failure.
    EXPECT_FALSE(mWindow->MakeGLCurrent());
}

TEST_F(PlatformWindowFixture, RefusedVersionLeavesNoContextAndSaysWhy) {
    // No driver here offers a 9.9 context.
    EXPECT_FALSE(mWindow->CreateGLContext(9, 9, true));
    // After a refusal the window is as before the call, so a caller can tell from the null context
    // that there is none.
    EXPECT_EQ(mWindow->GetGLContext(), nullptr);
    EXPECT_FALSE(mWindow->GetGLError().empty());
}
