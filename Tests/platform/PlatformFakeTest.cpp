/*
 * Checks the in-memory back end that stands in for SDL, mainly through what Platform::Get() hands
 * out and what a window reports back. A fake made with no argument installs itself for its
 * lifetime, so the tests nest scopes to see who is current. Window changes queue events in the
 * fake, and these reach a RecordingEventSink only when the test pumps them. Sizes and positions
 * follow from a default screen of 1920x1080.
 */
#include <gtest/gtest.h>

#include "platform/fake/PlatformFake.h"
#include "platform/fake/PlatformFakeWindow.h"
#include "support/RecordingEventSink.h"

using namespace Quorvane;
using QuorvaneTest::RecordingEventSink;
using Log = std::vector<std::string>;

// Fakes nest like a stack: destroying the inner one makes the outer one current again. One built
// with false leaves the current back end alone, both when it is made and when it goes.
TEST(PlatformFake, InstallsItselfAndRestoresThePreviousBackend) {
    Platform& before = Platform::Get();
    {
        PlatformFake outer;
        EXPECT_EQ(&Platform::Get(), &outer);
        EXPECT_STREQ(Platform::Get().GetName(), "fake");
        {
            PlatformFake inner;
            EXPECT_EQ(&Platform::Get(), &inner);
        }
        EXPECT_EQ(&Platform::Get(), &outer);
        PlatformFake quiet(false);
        EXPECT_EQ(&Platform::Get(), &outer);
    }
    EXPECT_EQ(&Platform::Get(), &before);
}

// Install hands back the pointer it replaces. The first call gives null although Get() would still
// return a back end, so the SDL default does not count as installed. Passing null goes back to
// that default.
TEST(PlatformFake, ExplicitInstallReturnsThePreviousOne) {
    PlatformFake fake(false);
    EXPECT_EQ(Platform::Install(&fake), nullptr);
    EXPECT_EQ(&Platform::Get(), &fake);
    EXPECT_EQ(Platform::Install(nullptr), &fake);
    EXPECT_STREQ(Platform::Get().GetName(), "sdl");
}

// The fake did not install itself here, yet its destructor still has to withdraw it, or Get()
// would return a dangling pointer.
TEST(PlatformFake, DestroyedBackendIsNeverHandedOut) {
    auto* fake = new PlatformFake(false);
    Platform::Install(fake);
    delete fake;
    EXPECT_STREQ(Platform::Get().GetName(), "sdl");
}

TEST(PlatformFake, WindowKeepsWhatItWasToldAndIsListed) {
    PlatformFake fake;
    PlatformWindowDesc desc;
    desc.mStrTitle = "Quorvane";
    desc.mnWidth = 1280;
    desc.mnHeight = 720;
    desc.mnX = PlatformWindowDesc::kPositionCentred;
    desc.mnY = PlatformWindowDesc::kPositionCentred;
    auto window = Platform::Get().CreateWindow(desc);
    ASSERT_TRUE(window);
    // The list holds plain pointers to windows the caller owns, so resetting the unique_ptr below
    // must also take the entry out.
    ASSERT_EQ(fake.GetWindows().size(), 1u);
    PlatformFakeWindow* fakeWindow = fake.GetWindows()[0];
    EXPECT_EQ(fakeWindow, window.get());
    EXPECT_EQ(fakeWindow->GetTitle(), "Quorvane");
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(window->GetNativeHandle(), nullptr);
    int32_t x, y, w, h;
    window->GetPosition(x, y);
    window->GetClientSize(w, h);
    // Centring uses the whole screen, not the work area: x is 320 and y is 180, where a work area
    // 1040 high would give y 160.
    EXPECT_EQ(x, (1920 - 1280) >> 1);
    EXPECT_EQ(y, (1080 - 720) >> 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    window->Show();
    window->SetClientSize(800, 600);
    window->Centre();
    window->GetPosition(x, y);
    EXPECT_TRUE(window->IsVisible());
    // Centre works from the new client size: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(x, 560);
    EXPECT_EQ(y, 240);
    int32_t left, top, right, bottom;
    window->GetFrameExtents(left, top, right, bottom);
    EXPECT_EQ(top, PlatformFakeWindow::kFrameCaption);
    EXPECT_EQ(left, PlatformFakeWindow::kFrameSide);
    window->SetBordered(false);
    window->GetFrameExtents(left, top, right, bottom);
    EXPECT_EQ(left + top + right + bottom, 0);

    window.reset();
    EXPECT_TRUE(fake.GetWindows().empty());
}

TEST(PlatformFake, MaximiseAndRestoreQueueTheirEvents) {
    PlatformFake fake;
    PlatformWindowDesc desc;
    desc.mnWidth = 1280;
    desc.mnHeight = 720;
    auto window = fake.CreateWindow(desc);
    RecordingEventSink sink;
    window->Maximise();
    EXPECT_TRUE(window->IsMaximised());
    fake.GetEvents().Pump(&sink);
    // A maximised window takes the work area, 40 rows short of the screen, and its state event
    // comes before the size event. The sink's log is not cleared between pumps, so the later check
    // repeats these entries.
    EXPECT_EQ(sink.mLog, (Log{"max", "size 1920x1040"}));
    window->Restore();
    fake.GetEvents().Pump(&sink);
    EXPECT_EQ(sink.mLog, (Log{"max", "size 1920x1040", "restore", "size 1280x720"}));
    window->Restore(); // not maximised: nothing
    EXPECT_EQ(fake.GetPendingEventCount(), 0u);
}

TEST(PlatformFake, FullScreenCoversTheScreenAndGivesTheWindowedSizeBack) {
    PlatformFake fake;
    fake.SetScreenBounds({0, 0, 2560, 1440});
    PlatformWindowDesc desc;
    desc.mnWidth = 1280;
    desc.mnHeight = 720;
    auto window = fake.CreateWindow(desc);
    window->SetFullscreen(true);
    EXPECT_TRUE(window->IsFullscreen());
    int32_t w, h;
    window->GetClientSize(w, h);
    EXPECT_EQ(w, 2560);
    EXPECT_EQ(h, 1440);
    window->SetFullscreen(false);
    window->GetClientSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    RecordingEventSink sink;
    // Both changes wait in the queue until this one pump, and come out in the order they were
    // made. Full screen reports sizes only, with no maximise or restore event.
    fake.GetEvents().Pump(&sink);
    EXPECT_EQ(sink.mLog, (Log{"size 2560x1440", "size 1280x720"}));
}

TEST(PlatformFake, DisplayCursorAndWindowFailure) {
    PlatformFake fake;
    EXPECT_EQ(Platform::Get().GetScreenBounds(), (PlatformRect{0, 0, 1920, 1080}));
    EXPECT_EQ(Platform::Get().GetWorkArea(), (PlatformRect{0, 0, 1920, 1040}));
    EXPECT_TRUE(fake.IsCursorVisible());
    Platform::Get().SetCursorVisible(false);
    EXPECT_FALSE(fake.IsCursorVisible());
    fake.SetWindowCreationFails(true);
    // A refused window comes back as a null pointer, which callers have to test for.
    EXPECT_EQ(Platform::Get().CreateWindow(PlatformWindowDesc{}), nullptr);
}

TEST(PlatformFake, WindowOutlivingTheFakeIsHarmless) {
    std::unique_ptr<PlatformWindow> window;
    {
        PlatformFake fake;
        // The caller owns the window, so it can outlive the fake. From then on its methods and its
        // destructor must not reach for the platform that made it.
        window = fake.CreateWindow(PlatformWindowDesc{});
    }
    window->Maximise(); // no platform to queue to any more
    window->Centre();
    window.reset();
}

TEST(PlatformFake, EachBackendHasItsOwnKeyState) {
    PlatformFake first;
    first.InjectKeyDown('A');
    // The key state is read after a pump, and a null sink is enough for that: the state belongs to
    // the back end, not to the sink.
    first.GetEvents().Pump(nullptr);
    EXPECT_TRUE(Platform::Get().GetKeyboard().IsDown('A'));
    // The second fake becomes current when it is built, so the same call to Get() now reads a
    // keyboard on which nothing was pressed.
    PlatformFake second;
    EXPECT_FALSE(Platform::Get().GetKeyboard().IsDown('A'));
}
