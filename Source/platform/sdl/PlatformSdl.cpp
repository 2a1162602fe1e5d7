#include "platform/sdl/PlatformSdl.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/PlatformEvent.h"
#include "platform/PlatformKeyMap.h"
#include "platform/PlatformPaths.h"
#include "platform/sdl/PlatformSdlWindow.h"

namespace Quorvane {

namespace {

bool ReadWholeFile(const char* path, std::string& text) {
    // /proc files report a size of 0, so read by stream rather than by size.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return !text.empty();
}

// The video drivers that put the game on a screen, in SDL's own order of trying:
// every one it was built with except those that show nothing (off-screen, dummy).
// Wayland is tried only in a Wayland session, so a start without any display
// gets no complaint from the Wayland library.
std::string OnScreenVideoDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
            SDL_strcasecmp(name, "evdev") == 0) {
            continue;
        }
        if (SDL_strcasecmp(name, "wayland") == 0 && !std::getenv("WAYLAND_DISPLAY")) {
            continue;
        }
        list += list.empty() ? "" : ",";
        list += name;
    }
    return list;
}

// Called by the X library when the connection to the X server breaks (the server
// stopped, the display went away). Anything further, the engine's orderly shutdown
// included, would go back to the dead connection and never return, so the process
// says so on one line and ends here, without running exit handlers.
int OnDisplayConnectionLost(void* /*display*/) {
    static const char kLine[] = "Platform: the connection to the display was lost; the game ends\n";
    const ssize_t written = write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
    (void)written;
    _exit(EXIT_FAILURE);
}

// SDL's X11 driver loads the X library itself: the handler is installed through
// the copy it loaded (and that GL shares), found by name.
void HandleLostX11Connection() {
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) {
        return;
    }
    using IOErrorHandler = int (*)(void*); // the argument is the Display*
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"))) {
        set(&OnDisplayConnectionLost);
    }
    dlclose(library); // only drops the reference this lookup took
}

int ToSdlPosition(int32_t position) {
    if (position == PlatformWindowDesc::kPositionCentred) {
        return SDL_WINDOWPOS_CENTERED;
    }
    if (position == PlatformWindowDesc::kPositionDefault) {
        return SDL_WINDOWPOS_UNDEFINED;
    }
    return position;
}

} // namespace

PlatformSdl::PlatformSdl() = default;

PlatformSdl::~PlatformSdl() {
    if (mbVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (mbEvents) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

bool PlatformSdl::InitVideo() {
    if (mbVideo) {
        return true;
    }
    if (mbVideoFailed) {
        return false; // said once already
    }
    // The engine decides itself what a closed window means (a close message), and a
    // second window closing must not end the program behind its back.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The game's window class is "MainWindow"; SDL's X11 driver reads it from the
    // environment when video starts (a user's own setting wins).
    setenv("SDL_VIDEO_X11_WMCLASS", "MainWindow", 0);
    // Left to itself SDL falls back to a driver that shows nothing, and the game
    // would run unseen; a driver named in SDL_VIDEODRIVER is the user's choice.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool bDriverChosen = chosen && *chosen;
    if (!bDriverChosen) {
        const std::string drivers = OnScreenVideoDrivers();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mbVideoFailed = true;
        if (bDriverChosen) {
            std::fprintf(stderr, "Platform: video driver \"%s\" cannot start: %s\n", chosen, SDL_GetError());
        } else {
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "Platform: no display to show the game on (DISPLAY is %s); "
                                 "set SDL_VIDEODRIVER to choose a video driver\n",
                         display && *display ? "set but cannot be opened" : "not set");
        }
        return false;
    }
    mbVideo = true;
    if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        HandleLostX11Connection();
    }
    // Text input is not used; leaving it on makes X11 open an input method.
    SDL_StopTextInput();
    SDL_ShowCursor(mbCursorVisible ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

bool PlatformSdl::InitEvents() {
    if (mbVideo || mbEvents) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        return false;
    }
    mbEvents = true;
    return true;
}

uint64_t PlatformSdl::GetPerformanceCounter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t PlatformSdl::GetPerformanceFrequency() {
    return 1000000000ull;
}

void PlatformSdl::SleepNanoseconds(int64_t nanoseconds) {
    if (nanoseconds <= 0) {
        return;
    }
    timespec wait{static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
    // A signal cuts the wait short; the rest is waited out.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

uint64_t PlatformSdl::GetSystemTime100ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 10000000ull + static_cast<uint64_t>(now.tv_nsec) / 100u;
}

std::unique_ptr<PlatformWindow> PlatformSdl::CreateWindow(const PlatformWindowDesc& desc) {
    if (!InitVideo()) {
        return nullptr;
    }
    Uint32 flags = 0;
    if (desc.mbOpenGL) {
        flags |= SDL_WINDOW_OPENGL;
        // These choose the X visual, so they must be set before the window exists;
        // the context version and profile are the graphics subsystem's to set later.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }
    if (desc.mbHidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    if (!desc.mbBordered) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (desc.mbResizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    const int width = std::max(1, desc.mnWidth);
    const int height = std::max(1, desc.mnHeight);
    SDL_Window* window = SDL_CreateWindow(desc.mStrTitle.c_str(), ToSdlPosition(desc.mnX), ToSdlPosition(desc.mnY),
                                          width, height, flags);
    if (!window) {
        std::fprintf(stderr, "Platform: cannot create window: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<PlatformSdlWindow>(window);
}

PlatformRect PlatformSdl::GetScreenBounds() {
    SDL_Rect rect{};
    if (!InitVideo() || SDL_GetDisplayBounds(0, &rect) != 0) {
        return {};
    }
    return {rect.x, rect.y, rect.w, rect.h};
}

PlatformRect PlatformSdl::GetWorkArea() {
    SDL_Rect rect{};
    if (!InitVideo() || SDL_GetDisplayUsableBounds(0, &rect) != 0) {
        return GetScreenBounds();
    }
    return {rect.x, rect.y, rect.w, rect.h};
}

void PlatformSdl::SetCursorVisible(bool visible) {
    mbCursorVisible = visible;
    if (mbVideo) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

bool PlatformSdl::PollEvent(PlatformEvent& event) {
    if (!InitEvents()) {
        return false;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent)) {
        for (const Observer& observer : mObservers) {
            observer.mpFunction(sdlEvent, observer.mpUser);
        }
        if (TranslateEvent(sdlEvent, event)) {
            return true;
        }
    }
    return false;
}

bool PlatformSdl::TranslateEvent(const SDL_Event& sdlEvent, PlatformEvent& event) {
    event = PlatformEvent{};
    switch (sdlEvent.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.mnKey = PlatformKeyMap::FromSdlKey(sdlEvent.key.keysym.sym, sdlEvent.key.keysym.scancode);
        if (event.mnKey == 0) {
            return false;
        }
        event.meKind = sdlEvent.type == SDL_KEYDOWN ? PlatformEvent::eKind_KeyDown : PlatformEvent::eKind_KeyUp;
        event.mbRepeat = sdlEvent.key.repeat != 0;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.mnKey = PlatformKeyMap::FromSdlMouseButton(sdlEvent.button.button);
        if (event.mnKey == 0) {
            return false;
        }
        event.meKind = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::eKind_MouseButtonDown
                                                            : PlatformEvent::eKind_MouseButtonUp;
        event.mnX = sdlEvent.button.x;
        event.mnY = sdlEvent.button.y;
        return true;
    case SDL_MOUSEMOTION:
        event.meKind = PlatformEvent::eKind_MouseMotion;
        event.mnX = sdlEvent.motion.x;
        event.mnY = sdlEvent.motion.y;
        return true;
    case SDL_MOUSEWHEEL: {
        // Windows reports 120 per notch; fractional (smooth) scrolling keeps its share.
        const float notches = sdlEvent.wheel.preciseY != 0.0f ? sdlEvent.wheel.preciseY
                                                              : static_cast<float>(sdlEvent.wheel.y);
        int32_t delta = static_cast<int32_t>(std::lround(notches * 120.0f));
        if (sdlEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            delta = -delta;
        }
        if (delta == 0) {
            return false; // horizontal scrolling only
        }
        event.meKind = PlatformEvent::eKind_MouseWheel;
        event.mnWheel = delta;
        return true;
    }
    case SDL_WINDOWEVENT:
        switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.meKind = PlatformEvent::eKind_FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.meKind = PlatformEvent::eKind_FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            event.meKind = PlatformEvent::eKind_Close;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            event.meKind = PlatformEvent::eKind_Maximised;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            event.meKind = PlatformEvent::eKind_Restored;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.meKind = PlatformEvent::eKind_Resized;
            event.mnX = sdlEvent.window.data1;
            event.mnY = sdlEvent.window.data2;
            return true;
        default:
            return false;
        }
    case SDL_QUIT:
        // Only a termination request (SIGINT, SIGTERM) gets here: the last window
        // closing does not quit by itself (see InitVideo).
        event.meKind = PlatformEvent::eKind_Close;
        return true;
    default:
        return false;
    }
}

void PlatformSdl::AddSdlEventObserver(SdlEventObserver observer, void* user) {
    mObservers.push_back({observer, user});
}

void PlatformSdl::RemoveSdlEventObserver(SdlEventObserver observer, void* user) {
    mObservers.erase(std::remove_if(mObservers.begin(), mObservers.end(),
                                    [&](const Observer& entry) {
                                        return entry.mpFunction == observer && entry.mpUser == user;
                                    }),
                     mObservers.end());
}

bool PlatformSdl::GetProcessorTimes(PlatformSystemInfo::ProcessorTimes& times) {
    std::string text;
    if (!ReadWholeFile("/proc/stat", text)) {
        return false;
    }
    return PlatformSystemInfo::ParseProcStat(text, sysconf(_SC_CLK_TCK), times);
}

bool PlatformSdl::GetMemoryStatus(PlatformSystemInfo::MemoryStatus& status) {
    std::string text;
    if (!ReadWholeFile("/proc/meminfo", text)) {
        return false;
    }
    return PlatformSystemInfo::ParseMemInfo(text, status);
}

bool PlatformSdl::GetProcessMemory(PlatformSystemInfo::ProcessMemory& memory) {
    std::string status;
    std::string stat;
    if (!ReadWholeFile("/proc/self/status", status) || !ReadWholeFile("/proc/self/stat", stat)) {
        return false;
    }
    return PlatformSystemInfo::ParseProcessStatus(status, stat, memory);
}

std::string PlatformSdl::GetUserDataFolder() {
    return PlatformPaths::FindAndCreateUserDataFolder();
}

} // namespace Quorvane
