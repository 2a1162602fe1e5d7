// The real back end: windows and events on SDL2, clocks, paths, system figures on
// POSIX and /proc. The default Platform; built on first use of Platform::Get().
// SDL's video part starts with the first window or display query, so a program
// that makes no window needs no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

union SDL_Event;

namespace Quorvane {

class PlatformSdl : public Platform {
public:
    PlatformSdl();
    ~PlatformSdl() override;

    const char* GetName() const override { return "sdl"; }

    // CLOCK_MONOTONIC in nanoseconds, rate 1e9.
    uint64_t GetPerformanceCounter() override;
    uint64_t GetPerformanceFrequency() override;
    uint64_t GetSystemTime100ns() override;
    void SleepNanoseconds(int64_t nanoseconds) override;

    std::unique_ptr<PlatformWindow> CreateWindow(const PlatformWindowDesc& desc) override;
    PlatformRect GetScreenBounds() override;
    PlatformRect GetWorkArea() override;
    void SetCursorVisible(bool visible) override;

    bool PollEvent(PlatformEvent& event) override;

    bool GetProcessorTimes(PlatformSystemInfo::ProcessorTimes& times) override;
    bool GetMemoryStatus(PlatformSystemInfo::MemoryStatus& status) override;
    bool GetProcessMemory(PlatformSystemInfo::ProcessMemory& memory) override;

    std::string GetUserDataFolder() override;

    // Translates one SDL event; false for events the engine has no use for.
    static bool TranslateEvent(const SDL_Event& sdlEvent, PlatformEvent& event);

    // Other platform code that needs SDL events the pump takes off the queue (the
    // game-controller hot-plug events, say) registers here; every polled SDL event
    // is shown to every observer before it is translated.
    using SdlEventObserver = void (*)(const SDL_Event& sdlEvent, void* user);
    void AddSdlEventObserver(SdlEventObserver observer, void* user);
    void RemoveSdlEventObserver(SdlEventObserver observer, void* user);

    // Starts SDL's video part (idempotent); false when there is no display, after
    // one line on standard error saying why (the first time only). Unless
    // SDL_VIDEODRIVER names a driver, only drivers that show a window are tried.
    // On X11 a connection lost later ends the process at once (exit status 1)
    // with one line on standard error: nothing can be shut down cleanly without it.
    bool InitVideo();
    bool OpenDisplay() override { return InitVideo(); }

private:
    bool InitEvents();

    struct Observer {
        SdlEventObserver mpFunction;
        void* mpUser;
    };
    std::vector<Observer> mObservers;
    bool mbVideo = false;
    bool mbVideoFailed = false;
    bool mbEvents = false;
    bool mbCursorVisible = true;
};

} // namespace Quorvane
