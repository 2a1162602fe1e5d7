// The test back end: no window system, no real clock. Events are injected and come
// out of the same pump as real ones; the counter and the system clock move only
// when the test moves them; screen, system figures and the user data folder are
// whatever the test sets. Constructing one installs it (Platform::Get() returns it)
// and destroying it restores the back end installed before.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEvent.h"

namespace Quorvane {

class PlatformFakeWindow;

class PlatformFake : public Platform {
public:
    explicit PlatformFake(bool install = true);
    ~PlatformFake() override;

    const char* GetName() const override { return "fake"; }

    uint64_t GetPerformanceCounter() override { return mnCounter; }
    uint64_t GetPerformanceFrequency() override { return mnFrequency; }
    // Returns the set time, then moves it on by the read step.
    uint64_t GetSystemTime100ns() override;
    // Moves the counter on by that much at once, and counts it (GetSleptNanoseconds).
    void SleepNanoseconds(int64_t nanoseconds) override;

    bool OpenDisplay() override { return true; } // the fake screen is always there
    std::unique_ptr<PlatformWindow> CreateWindow(const PlatformWindowDesc& desc) override;
    PlatformRect GetScreenBounds() override { return mScreen; }
    PlatformRect GetWorkArea() override { return mWorkArea; }
    void SetCursorVisible(bool visible) override { mbCursorVisible = visible; }

    bool PollEvent(PlatformEvent& event) override;

    bool GetProcessorTimes(PlatformSystemInfo::ProcessorTimes& times) override;
    bool GetMemoryStatus(PlatformSystemInfo::MemoryStatus& status) override;
    bool GetProcessMemory(PlatformSystemInfo::ProcessMemory& memory) override;

    // The set folder (created when missing); by default a folder of this fake below
    // the system's temporary directory, never the user's real one, removed with the fake.
    std::string GetUserDataFolder() override;

    // --- Clock. The counter starts at 0 with a rate of 1e9 counts per second.
    void SetCounter(uint64_t counter) { mnCounter = counter; }
    void SetFrequency(uint64_t frequency) { mnFrequency = frequency; }
    // Moves the counter on by the counts nearest to nanoseconds at the current rate.
    void AdvanceNanoseconds(int64_t nanoseconds);
    // Everything the engine has slept on this fake, and in how many sleeps.
    int64_t GetSleptNanoseconds() const { return mnSlept; }
    uint32_t GetSleepCount() const { return mnSleeps; }
    // System clock (100-ns ticks since 1970), and how far each read moves it.
    void SetSystemTime100ns(uint64_t ticks) { mnSystemTime = ticks; }
    void SetSystemTimeStepPerRead(uint64_t ticks) { mnSystemTimeStep = ticks; }

    // --- Events, queued in order; the pump takes them as it would real ones.
    void InjectEvent(const PlatformEvent& event);
    // virtualKey may be generic (0x10, 0x11, 0x12): it then means the left key.
    void InjectKeyDown(uint16_t virtualKey, bool repeat = false);
    void InjectKeyUp(uint16_t virtualKey);
    void InjectKeyPress(uint16_t virtualKey); // down, then up
    // keycode: an SDL_Keycode, scancode: an SDL_Scancode (translated as SDL's would be).
    void InjectSdlKeyDown(int32_t keycode, int32_t scancode = 0);
    void InjectSdlKeyUp(int32_t keycode, int32_t scancode = 0);
    // Left Alt down, F4 down, F4 up, left Alt up: the pump makes it a close message
    // (on F4's key-down) and message 5 with eVirtualKey_F4 (on F4's release).
    void InjectAltF4();
    // virtualKey: 1, 2, 4, 5 or 6; at the position of the last injected motion.
    void InjectMouseButton(uint16_t virtualKey, bool down);
    void InjectMouseMotion(int32_t x, int32_t y); // client pixels
    void InjectMouseWheel(int32_t delta);         // 120 per notch
    void InjectFocusGained();
    void InjectFocusLost();
    void InjectClose();
    void InjectMaximised();
    void InjectRestored();
    void InjectResized(int32_t width, int32_t height);
    size_t GetPendingEventCount() const { return mEvents.size(); }
    void ClearEvents() { mEvents.clear(); }

    // --- Display: a 1920 x 1080 screen whose work area leaves 40 pixels for a panel.
    void SetScreenBounds(const PlatformRect& screen) { mScreen = screen; }
    void SetWorkArea(const PlatformRect& workArea) { mWorkArea = workArea; }
    bool IsCursorVisible() const { return mbCursorVisible; }
    // Makes CreateWindow fail (give null) from now on, or not.
    void SetWindowCreationFails(bool fails) { mbWindowCreationFails = fails; }
    // The windows made and still alive, oldest first.
    const std::vector<PlatformFakeWindow*>& GetWindows() const { return mWindows; }
    void ForgetWindow(PlatformFakeWindow* window);

    // --- System figures returned by the getters; a false "available" makes them fail.
    void SetProcessorTimes(const PlatformSystemInfo::ProcessorTimes& times) { mProcessorTimes = times; }
    void SetMemoryStatus(const PlatformSystemInfo::MemoryStatus& status) { mMemoryStatus = status; }
    void SetProcessMemory(const PlatformSystemInfo::ProcessMemory& memory) { mProcessMemory = memory; }
    void SetSystemFiguresAvailable(bool available) { mbFiguresAvailable = available; }

    // An empty folder makes GetUserDataFolder report failure ("").
    void SetUserDataFolder(const std::string& folder);

private:
    Platform* mpPrevious = nullptr;
    bool mbInstalled = false;

    uint64_t mnCounter = 0;
    int64_t mnSlept = 0;
    uint32_t mnSleeps = 0;
    uint64_t mnFrequency = 1000000000ull;
    uint64_t mnSystemTime = 0;
    uint64_t mnSystemTimeStep = 0;

    std::deque<PlatformEvent> mEvents;
    int32_t mnInjectedCursorX = 0; // the cursor after the queued motions
    int32_t mnInjectedCursorY = 0;

    PlatformRect mScreen{0, 0, 1920, 1080};
    PlatformRect mWorkArea{0, 0, 1920, 1040};
    bool mbCursorVisible = true;
    bool mbWindowCreationFails = false;
    std::vector<PlatformFakeWindow*> mWindows;

    PlatformSystemInfo::ProcessorTimes mProcessorTimes;
    PlatformSystemInfo::MemoryStatus mMemoryStatus;
    PlatformSystemInfo::ProcessMemory mProcessMemory;
    bool mbFiguresAvailable = true;

    bool mbUserFolderSet = false;
    std::string mStrUserDataFolder;
    std::string mStrDefaultRoot; // made by this fake, removed with it
};

} // namespace Quorvane
