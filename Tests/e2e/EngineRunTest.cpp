// The real executable under the test's X display: it opens its window, runs, and
// ends with status 0 after a close request or Alt+F4, while F4 alone does nothing.
// X is reached by loading libX11 at run time, so the test needs no link-time X
// libraries. A child that does not behave is killed after a bounded wait, so the
// test never hangs.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The Xlib entry points the test uses, loaded by name.
struct XApi {
    void* mpLibrary = nullptr;
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
    Status (*QueryTree)(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned int*) = nullptr;
    int (*GetWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    Status (*GetWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
    Status (*SendEvent)(Display*, ::Window, Bool, long, XEvent*) = nullptr;
    int (*Flush)(Display*) = nullptr;
    int (*Sync)(Display*, Bool) = nullptr;
    int (*Free)(void*) = nullptr;
    KeyCode (*KeysymToKeycode)(Display*, KeySym) = nullptr;
    ::Window (*RootWindowOf)(Display*) = nullptr;
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;

    bool Load() {
        mpLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!mpLibrary) return false;
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(mpLibrary, name));
            ok = ok && fn;
        };
        get(OpenDisplay, "XOpenDisplay");
        get(CloseDisplay, "XCloseDisplay");
        get(InternAtom, "XInternAtom");
        get(QueryTree, "XQueryTree");
        get(GetWindowProperty, "XGetWindowProperty");
        get(GetWindowAttributes, "XGetWindowAttributes");
        get(SendEvent, "XSendEvent");
        get(Flush, "XFlush");
        get(Sync, "XSync");
        get(Free, "XFree");
        get(KeysymToKeycode, "XKeysymToKeycode");
        get(RootWindowOf, "XDefaultRootWindow");
        get(SetErrorHandler, "XSetErrorHandler");
        return ok;
    }
};

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(20);

class EngineRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        if (!mX.Load()) GTEST_SKIP() << "libX11 not loadable";
        mpDisplay = mX.OpenDisplay(nullptr);
        if (!mpDisplay) GTEST_SKIP() << "cannot open the X display";
        // Other programs' windows may vanish while the tree is read; that is no error here.
        mX.SetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void TearDown() override {
        if (mnChild > 0) {
            kill(mnChild, SIGKILL);
            waitpid(mnChild, nullptr, 0);
        }
        if (mpDisplay) mX.CloseDisplay(mpDisplay);
    }

    // Starts the game from the repository root, on X11.
    void Launch() {
        // Under the sanitizers the exit status must speak for the run alone: SDL
        // unloads its X11 libraries at exit, and LeakSanitizer then reports their
        // blocks as leaks of an unknown module. The engine's own code is leak-checked
        // by the in-process tests.
        std::string asanOptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        asanOptions += asanOptions.empty() ? "detect_leaks=0" : ":detect_leaks=0";
        mnChild = fork();
        ASSERT_GE(mnChild, 0);
        if (mnChild == 0) {
            if (chdir(QUORVANE_SOURCE_DIR) != 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
            execl(QUORVANE_ENGINE_EXE, QUORVANE_ENGINE_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // The viewable top-level window whose _NET_WM_PID is the child's; 0 if none.
    ::Window FindGameWindow() {
        const Atom pidAtom = mX.InternAtom(mpDisplay, "_NET_WM_PID", False);
        ::Window root = mX.RootWindowOf(mpDisplay), parent = 0, *children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        if (!mX.QueryTree(mpDisplay, root, &root, &parent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (mX.GetWindowProperty(mpDisplay, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                     &items, &after, &data) == Success &&
                data) {
                const long pid = items == 1 ? *reinterpret_cast<long*>(data) : 0;
                mX.Free(data);
                XWindowAttributes attributes;
                if (pid == mnChild && mX.GetWindowAttributes(mpDisplay, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
            }
        }
        if (children) mX.Free(children);
        return found;
    }

    // Polls until the game's window is shown; fails (and the child is killed) otherwise.
    ::Window WaitForWindow() {
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::Window window = FindGameWindow()) return window;
            int status = 0;
            if (waitpid(mnChild, &status, WNOHANG) == mnChild) {
                mnChild = -1;
                ADD_FAILURE() << "the game ended before showing its window, status " << status;
                return 0;
            }
            std::this_thread::sleep_for(kPoll);
        }
        ADD_FAILURE() << "no game window within the time limit";
        return 0;
    }

    // The child's exit status, or -1 when it is still running after `timeout`.
    int WaitForExit(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(mnChild, &status, WNOHANG) == mnChild) {
                mnChild = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(kPoll);
        }
        return -1;
    }

    // What the close button does: WM_DELETE_WINDOW through WM_PROTOCOLS.
    void SendClose(::Window window) {
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = mX.InternAtom(mpDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(mX.InternAtom(mpDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        mX.SendEvent(mpDisplay, window, False, NoEventMask, &event);
        mX.Flush(mpDisplay);
    }

    // Key presses and releases sent to the game's window itself, as the X server
    // would deliver them to it with focus; other windows on the display are not
    // involved, so tests on one display cannot take each other's keys.
    void PressKeys(::Window window, const std::vector<std::pair<KeySym, bool>>& keys) {
        unsigned int state = 0;
        for (const auto& [keysym, down] : keys) {
            XEvent event;
            std::memset(&event, 0, sizeof(event));
            event.xkey.type = down ? KeyPress : KeyRelease;
            event.xkey.display = mpDisplay;
            event.xkey.window = window;
            event.xkey.root = mX.RootWindowOf(mpDisplay);
            event.xkey.time = CurrentTime;
            event.xkey.same_screen = True;
            event.xkey.keycode = mX.KeysymToKeycode(mpDisplay, keysym);
            event.xkey.state = state;
            mX.SendEvent(mpDisplay, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
            if (keysym == XK_Alt_L) state = down ? (state | Mod1Mask) : (state & ~Mod1Mask);
        }
        mX.Sync(mpDisplay, False);
    }

    // The class part of WM_CLASS (the second of its two NUL-terminated texts).
    std::string WindowClass(::Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string result;
        if (mX.GetWindowProperty(mpDisplay, window, XA_WM_CLASS, 0, 256, False, XA_STRING, &type, &format, &items,
                                 &after, &data) == Success &&
            data) {
            const std::string both(reinterpret_cast<const char*>(data), items);
            mX.Free(data);
            const size_t split = both.find('\0');
            if (split != std::string::npos) result = both.substr(split + 1, both.find('\0', split + 1) - split - 1);
        }
        return result;
    }

    XApi mX;
    Display* mpDisplay = nullptr;
    pid_t mnChild = -1;
};

} // namespace

TEST_F(EngineRunTest, ClosingTheWindowEndsTheGameWithStatusZero) {
    Launch();
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    // The settings in the repository ask for a 1920 x 1080 client area.
    XWindowAttributes attributes;
    ASSERT_TRUE(mX.GetWindowAttributes(mpDisplay, window, &attributes));
    EXPECT_EQ(attributes.width, 1920);
    EXPECT_EQ(attributes.height, 1080);
    EXPECT_EQ(WindowClass(window), "MainWindow");
    SendClose(window);
    EXPECT_EQ(WaitForExit(kExitTimeout), 0);
}

TEST_F(EngineRunTest, AltF4EndsTheGameAndF4AloneDoesNot) {
    Launch();
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);

    PressKeys(window, {{XK_F4, true}, {XK_F4, false}});
    // Still running a good while after a lone F4 (long enough for many frames).
    EXPECT_EQ(WaitForExit(std::chrono::milliseconds(1500)), -1);

    PressKeys(window, {{XK_Alt_L, true}, {XK_F4, true}, {XK_F4, false}, {XK_Alt_L, false}});
    EXPECT_EQ(WaitForExit(kExitTimeout), 0);
}
