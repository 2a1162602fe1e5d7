// The platform layer: everything the engine takes from the operating system, behind
// one interface with two back ends. It stands in for what a Win32 build gets from
//   - user32: the window, its messages and the message pump (PlatformWindow,
//     PlatformEvents, PlatformEventSink), screen size and work area, cursor hiding;
//     keys keep their Windows virtual-key codes (PlatformVirtualKey, PlatformKeyMap)
//     and system messages their numbers (focus 0/1, activation 4, system key 5, close 6);
//   - kernel32: the performance counter and its frequency, the system clock in
//     100-ns ticks (PlatformClock), GetSystemTimes and the memory status
//     (PlatformSystemInfo), directory change notifications (PlatformDirectoryWatch,
//     on inotify);
//   - shell32: the roaming application-data folder (PlatformPaths: the per-user
//     data folder $XDG_DATA_HOME/Quorvane).
// Back ends: PlatformSdl (SDL2 and POSIX, the default) and PlatformFake (no window,
// events injected and the clock driven by hand). Everything reaches the back end
// through Platform::Get(); a test installs the fake by constructing a PlatformFake
// (it installs itself and restores the previous back end when destroyed), or with
// Platform::Install. Nothing outside Source/platform includes SDL; the graphics GL
// call layer makes and drives its context through PlatformWindow's GL half.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/PlatformEvents.h"
#include "platform/PlatformKeyboard.h"
#include "platform/PlatformRect.h"
#include "platform/PlatformSystemInfo.h"
#include "platform/PlatformWindow.h"
#include "platform/PlatformWindowDesc.h"

namespace Quorvane {

struct PlatformEvent;

class Platform {
public:
    Platform();
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The installed back end; the SDL one, built on first use, when none is installed.
    static Platform& Get();
    // Makes backend the one Get() returns (not owned; null goes back to the default)
    // and returns the one installed before (null for the default).
    static Platform* Install(Platform* backend);

    virtual const char* GetName() const = 0; // "sdl" or "fake"

    // Clock: a monotonic counter and its rate (counts per second); see PlatformClock.
    virtual uint64_t GetPerformanceCounter() = 0;
    virtual uint64_t GetPerformanceFrequency() = 0;
    // Wall-clock time in 100-ns ticks since 1 January 1970 (UTC).
    virtual uint64_t GetSystemTime100ns() = 0;
    // Gives the processor away for about that long (nothing for 0 or less); the
    // fake back end moves its counter on instead of waiting.
    virtual void SleepNanoseconds(int64_t nanoseconds) = 0;

    // Windows and display. OpenDisplay connects to the display the windows go on
    // (CreateWindow and the screen queries do it themselves when needed); false,
    // after one line on standard error saying why, when there is none.
    virtual bool OpenDisplay() = 0;
    // CreateWindow gives null when no window can be made.
    virtual std::unique_ptr<PlatformWindow> CreateWindow(const PlatformWindowDesc& desc) = 0;
    // The primary display in screen pixels, and the part of it not taken by panels.
    virtual PlatformRect GetScreenBounds() = 0;
    virtual PlatformRect GetWorkArea() = 0;
    // Hides or shows the mouse cursor over the engine's windows.
    virtual void SetCursorVisible(bool visible) = 0;

    // Next waiting event, without blocking; false when there is none. The runtime
    // does not call this itself: it pumps through GetEvents().
    virtual bool PollEvent(PlatformEvent& event) = 0;

    // System figures (see PlatformSystemInfo); false when they cannot be read.
    virtual bool GetProcessorTimes(PlatformSystemInfo::ProcessorTimes& times) = 0;
    virtual bool GetMemoryStatus(PlatformSystemInfo::MemoryStatus& status) = 0;
    virtual bool GetProcessMemory(PlatformSystemInfo::ProcessMemory& memory) = 0;

    // The per-user data folder, "/"-separated, no trailing "/", created when missing;
    // empty when it cannot be determined. See PlatformPaths.
    virtual std::string GetUserDataFolder() = 0;

    PlatformEvents& GetEvents() { return mEvents; }
    PlatformKeyboard& GetKeyboard() { return mKeyboard; }

private:
    PlatformKeyboard mKeyboard;
    PlatformEvents mEvents;
};

} // namespace Quorvane
