// The real executable, as a player starts it: it opens its window, runs, and ends
// with status 0 after a close request or Alt+F4 (in either order of release),
// while F4 alone does nothing; with no display it refuses to start, and when its
// X server goes away it ends at once with a failure status. With data it cannot
// draw or go on without (its shader or mesh list empty or cut, its quad cut, its
// main menu missing) it ends with status 1 after one line naming the file. X is reached by
// loading libX11 at run time, so the test needs no link-time X libraries. Every
// run gets its own per-user data folder, and a child that does not behave is
// killed after a bounded wait, so the test never hangs.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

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
    int (*SelectInput)(Display*, ::Window, long) = nullptr;
    int (*Pending)(Display*) = nullptr;
    int (*NextEvent)(Display*, XEvent*) = nullptr;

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
        get(SelectInput, "XSelectInput");
        get(Pending, "XPending");
        get(NextEvent, "XNextEvent");
        return ok;
    }
};

constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(20);

// The exit status of pid (128 + signal for a killed one), or nothing when it is
// still running after timeout.
std::optional<int> WaitForProcess(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void KillAndReap(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// One run of the game as a child process, with its own per-user data folder and
// its standard error kept in a file.
class EngineProcessTest : public ::testing::Test {
protected:
    using Environment = std::vector<std::pair<const char*, const char*>>; // null value: unset

    void TearDown() override { KillAndReap(mnChild); }

    // Starts the game from the working folder (the repository root unless a test
    // chose another, or the given folder, with the given executable), on X11 unless
    // env says otherwise.
    void Launch(const Environment& env = {}, const std::string& folder = std::string(),
                const std::string& executable = QUORVANE_ENGINE_EXE) {
        // Under the sanitizers the exit status must speak for the run alone: SDL
        // unloads its X11 libraries at exit, and LeakSanitizer then reports their
        // blocks as leaks of an unknown module. The engine's own code is leak-checked
        // by the in-process tests.
        std::string asanOptions = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        asanOptions += asanOptions.empty() ? "detect_leaks=0" : ":detect_leaks=0";
        const std::string dataHome = (mWork.Path() / "data").string();
        const std::string errors = StderrPath().string();
        std::filesystem::create_directories(dataHome);
        mnChild = fork();
        ASSERT_GE(mnChild, 0);
        if (mnChild == 0) {
            const std::string& start = folder.empty() ? mStrWorkingFolder : folder;
            if (chdir(start.c_str()) != 0) _exit(126);
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            for (const auto& [name, value] : env) value ? setenv(name, value, 1) : unsetenv(name);
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // An empty folder of the test's own, to start the game from.
    std::string EmptyFolder() const {
        const std::filesystem::path folder = mWork.Path() / "elsewhere";
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    // The child's exit status, or -1 when it is still running after timeout.
    int WaitForExit(std::chrono::milliseconds timeout) {
        const std::optional<int> status = WaitForProcess(mnChild, timeout);
        if (!status) return -1;
        mnChild = -1;
        return *status;
    }

    std::filesystem::path StderrPath() const { return mWork.Path() / "stderr.txt"; }
    std::filesystem::path UserDataFolder() const { return mWork.Path() / "data" / "Quorvane"; }

    std::vector<std::string> StderrLines() const {
        std::vector<std::string> lines;
        std::ifstream in(StderrPath());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    QuorvaneTest::TempDir mWork;
    // Where the game starts: the repository, or a copy of its data.
    std::string mStrWorkingFolder = QUORVANE_SOURCE_DIR;
    pid_t mnChild = -1;
};

// The game on an X display, which the test also talks to: it finds the game's
// window, sends it keys and close requests, and counts the frames it answers.
class EngineRunTest : public EngineProcessTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        if (!mX.Load()) GTEST_SKIP() << "libX11 not loadable";
        Connect(nullptr);
    }

    void TearDown() override {
        EngineProcessTest::TearDown();
        Disconnect();
    }

    // Opens the test's own connection to name (null: $DISPLAY).
    void Connect(const char* name) {
        mpDisplay = mX.OpenDisplay(name);
        if (!mpDisplay) GTEST_SKIP() << "cannot open the X display";
        // Other programs' windows may vanish while the tree is read; that is no error here.
        mX.SetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // The game answers pings by sending them back to the root window.
        mX.SelectInput(mpDisplay, mX.RootWindowOf(mpDisplay), SubstructureNotifyMask);
    }

    void Disconnect() {
        if (mpDisplay) mX.CloseDisplay(mpDisplay);
        mpDisplay = nullptr;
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

    // Pings the game's window count times, one after the other, and waits for each
    // answer. The game answers while it pumps its events, and after each answer the
    // next ping can only be read in a later pump, so every answer is a further turn
    // of the game's main loop. False when the game ends or stops answering.
    bool WaitForPings(::Window window, int count) {
        const Atom protocols = mX.InternAtom(mpDisplay, "WM_PROTOCOLS", False);
        const Atom ping = mX.InternAtom(mpDisplay, "_NET_WM_PING", False);
        for (int i = 0; i < count; ++i) {
            const long serial = ++mnPingSerial;
            XEvent event;
            std::memset(&event, 0, sizeof(event));
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(ping);
            event.xclient.data.l[1] = serial;
            event.xclient.data.l[2] = static_cast<long>(window);
            mX.SendEvent(mpDisplay, window, False, NoEventMask, &event);
            mX.Flush(mpDisplay);
            bool answered = false;
            const auto deadline = std::chrono::steady_clock::now() + kExitTimeout;
            while (!answered) {
                while (!answered && mX.Pending(mpDisplay) > 0) {
                    XEvent reply;
                    mX.NextEvent(mpDisplay, &reply);
                    answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                               static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                               reply.xclient.data.l[1] == serial;
                }
                if (answered) break;
                if (std::chrono::steady_clock::now() > deadline) return false;
                int status = 0;
                if (waitpid(mnChild, &status, WNOHANG) == mnChild) {
                    mnChild = -1;
                    return false;
                }
                std::this_thread::sleep_for(kPoll);
            }
        }
        return true;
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
    long mnPingSerial = 0;
};

// The game on an X server of the test's own, which the test can stop under it.
class LostDisplayTest : public EngineRunTest {
protected:
    void SetUp() override {
        if (!mX.Load()) GTEST_SKIP() << "libX11 not loadable";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        mnServer = fork();
        ASSERT_GE(mnServer, 0);
        if (mnServer == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            // The server picks a free display number and writes it to the pipe once it
            // accepts connections.
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kStartTimeout).count())) == 1 &&
               read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            KillAndReap(mnServer);
            GTEST_SKIP() << "no Xvfb to start";
        }
        mStrDisplay = ":" + number;
        Connect(mStrDisplay.c_str());
    }

    void TearDown() override {
        EngineRunTest::TearDown();
        KillAndReap(mnServer);
    }

    pid_t mnServer = -1;
    std::string mStrDisplay;
};

} // namespace

TEST_F(EngineRunTest, ClosingTheWindowEndsTheGameWithStatusZero) {
    Launch();
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    // The settings in the repository ask for a 1280 x 720 client area, which the
    // window has once the game runs its frames.
    ASSERT_TRUE(WaitForPings(window, 2));
    XWindowAttributes attributes;
    ASSERT_TRUE(mX.GetWindowAttributes(mpDisplay, window, &attributes));
    EXPECT_EQ(attributes.width, 1280);
    EXPECT_EQ(attributes.height, 720);
    EXPECT_EQ(WindowClass(window), "MainWindow");
    SendClose(window);
    EXPECT_EQ(WaitForExit(kExitTimeout), 0);
    // The run kept to the per-user data folder it was given.
    EXPECT_TRUE(std::filesystem::is_directory(UserDataFolder()));
}

TEST_F(EngineRunTest, AltF4EndsTheGameInEitherOrderOfRelease) {
    struct Case {
        const char* mpName;
        std::vector<std::pair<KeySym, bool>> mKeys; // key, down
    };
    const Case cases[] = {
        {"F4 released first", {{XK_Alt_L, true}, {XK_F4, true}, {XK_F4, false}, {XK_Alt_L, false}}},
        {"Alt released first", {{XK_Alt_L, true}, {XK_F4, true}, {XK_Alt_L, false}, {XK_F4, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        Launch();
        const ::Window window = WaitForWindow();
        ASSERT_NE(window, 0u);
        PressKeys(window, c.mKeys);
        EXPECT_EQ(WaitForExit(kExitTimeout), 0);
        KillAndReap(mnChild);
    }
}

TEST_F(EngineRunTest, F4AloneDoesNotEndTheGame) {
    Launch();
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    PressKeys(window, {{XK_F4, true}, {XK_F4, false}});
    // A quit would take effect within a frame or two of the key; the game keeps
    // answering for many more.
    EXPECT_TRUE(WaitForPings(window, 10));
    EXPECT_EQ(WaitForExit(std::chrono::milliseconds(0)), -1);
    SendClose(window);
    EXPECT_EQ(WaitForExit(kExitTimeout), 0);
}

TEST_F(EngineRunTest, StartedFromAnotherFolderTheGameFindsItsDataBesideItsExecutable) {
    // The executable lies in the build folder of the repository that holds the data.
    Launch({}, EmptyFolder());
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForPings(window, 10)); // in its main loop, drawing
    SendClose(window);
    EXPECT_EQ(WaitForExit(kExitTimeout), 0);
    for (const std::string& line : StderrLines()) {
        EXPECT_EQ(line.find("Settings.quor"), std::string::npos) << line;
        EXPECT_EQ(line.find("Resource"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
    }
}

TEST_F(EngineProcessTest, WithItsDataNowhereTheGameSaysWhereItLookedAndExitsWithOne) {
    // A copy of the executable in a folder of its own: no data beside it or above it.
    namespace fs = std::filesystem;
    const fs::path bin = mWork.Path() / "bin";
    fs::create_directories(bin);
    const fs::path copy = bin / "QuorvaneEngine";
    fs::copy_file(QUORVANE_ENGINE_EXE, copy);
    const std::string elsewhere = EmptyFolder();
    Launch({}, elsewhere, copy.string());
    const int status = WaitForExit(kExitTimeout);
    EXPECT_EQ(status, EXIT_FAILURE);
    const std::vector<std::string> lines = StderrLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Settings.quor"), std::string::npos) << lines[0];
    // The working folder, the executable's and the one above it.
    for (const fs::path& folder : {fs::path(elsewhere), bin, mWork.Path()})
        EXPECT_NE(lines[0].find(fs::canonical(folder).string()), std::string::npos) << folder << ": " << lines[0];
    EXPECT_FALSE(fs::exists(UserDataFolder())) << "it started before it found its data";
}

TEST_F(EngineProcessTest, WithoutADisplayTheGameRefusesToStartWithOneLine) {
    struct Case {
        const char* mpName;
        const char* mpDisplay; // null: unset
        const char* mpExpected;
    };
    const Case cases[] = {
        {"DISPLAY unset", nullptr, "DISPLAY is not set"},
        {"DISPLAY naming no server", ":9876", "DISPLAY is set but cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        Launch({{"DISPLAY", c.mpDisplay}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
        const int status = WaitForExit(kExitTimeout);
        KillAndReap(mnChild);
        EXPECT_NE(status, -1) << "still running without a display";
        EXPECT_NE(status, 0);
        const std::vector<std::string> lines = StderrLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mpExpected), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("SDL_VIDEODRIVER"), std::string::npos) << lines[0];
    }
}

TEST_F(LostDisplayTest, StoppingTheXServerEndsTheGameWithAFailureStatus) {
    Launch({{"DISPLAY", mStrDisplay.c_str()}});
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitForPings(window, 2)); // in its main loop
    Disconnect();
    kill(mnServer, SIGTERM);
    ASSERT_TRUE(WaitForProcess(mnServer, kExitTimeout).has_value()) << "the X server did not stop";
    mnServer = -1;
    const int status = WaitForExit(kExitTimeout);
    EXPECT_NE(status, -1) << "still running after its display went away";
    EXPECT_EQ(status, EXIT_FAILURE);
    const std::vector<std::string> lines = StderrLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Platform: the connection to the display was lost; the game ends");
}

namespace {

// A copy of the game's data with one file damaged (or removed).
struct DamagedData {
    const char* mpName;
    const char* mpFile;     // below the working folder
    const char* mpNamed;    // what the one line names
    enum eKind { eEmpty, eHalf, eCutQuad, eRemoved } meKind;
};

const DamagedData kDamagedData[] = {
    {"EmptyShaderList", "Resource/Shader/DefaultShaderList.txt", "DefaultShaderList.txt", DamagedData::eEmpty},
    {"CutShaderList", "Resource/Shader/DefaultShaderList.txt", "DefaultShaderList.txt", DamagedData::eHalf},
    {"EmptyMeshList", "Resource/Meshes/DefaultMeshList.txt", "DefaultMeshList.txt", DamagedData::eEmpty},
    {"CutQuad", "Resource/Meshes/Quad.qmesh", "Quad.qmesh", DamagedData::eCutQuad},
};

// Copies the game's data below work and damages one file; gives the copy's folder.
std::string DamagedCopy(const std::filesystem::path& work, const DamagedData& data) {
    namespace fs = std::filesystem;
    const fs::path game = work / "game";
    fs::create_directories(game);
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "Resource", game / "Resource", fs::copy_options::recursive);
    fs::copy_file(fs::path(QUORVANE_SOURCE_DIR) / "Settings.quor", game / "Settings.quor");
    const fs::path file = game / data.mpFile;
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string text = read(file);
    if (data.meKind == DamagedData::eRemoved) {
        fs::remove(file);
        return game.string();
    }
    if (data.meKind == DamagedData::eEmpty) text.clear();
    if (data.meKind == DamagedData::eHalf) text.resize(text.size() / 2);
    if (data.meKind == DamagedData::eCutQuad) text = read(fs::path(QUORVANE_SOURCE_DIR) / "Tests/e2e/data/quad-mesh-cut.qmesh");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return game.string();
}

int LinesNaming(const std::vector<std::string>& lines, const char* name) {
    int named = 0;
    for (const std::string& line : lines) named += line.find(name) != std::string::npos;
    return named;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class DamagedDataRunTest : public EngineProcessTest, public ::testing::WithParamInterface<DamagedData> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        mStrWorkingFolder = DamagedCopy(mWork.Path(), GetParam());
    }
};

} // namespace

TEST_P(DamagedDataRunTest, EndsWithStatusOneAfterOneLineNamingTheFile) {
    const DamagedData& data = GetParam();
    Launch();
    const int status = WaitForExit(kStartTimeout);
    KillAndReap(mnChild);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(LinesNaming(StderrLines(), data.mpNamed), 1) << "stderr:\n" << Joined(StderrLines());
}

TEST_F(EngineRunTest, WithoutItsMainMenuTheGameEndsWithStatusOneAtTheTitlesFirstPress) {
    mStrWorkingFolder = DamagedCopy(
        mWork.Path(), {"MissingMainMenu", "Resource/MainMenuFinal.qscene", "MainMenuFinal.qscene", DamagedData::eRemoved});
    Launch();
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    // The title waits for a press after the splash; one press a second until the end.
    int status = -1;
    for (int i = 0; i < 60 && status == -1; ++i) {
        PressKeys(window, {{XK_space, true}});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PressKeys(window, {{XK_space, false}});
        status = WaitForExit(std::chrono::milliseconds(900));
    }
    KillAndReap(mnChild);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(LinesNaming(StderrLines(), "MainMenuFinal.qscene"), 1) << "stderr:\n" << Joined(StderrLines());
}

INSTANTIATE_TEST_SUITE_P(DamagedData, DamagedDataRunTest, ::testing::ValuesIn(kDamagedData),
                         [](const ::testing::TestParamInfo<DamagedData>& info) { return std::string(info.param.mpName); });
