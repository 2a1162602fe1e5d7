/*
 * Stands in for the real platform with plain members: the caller scripts the clock, system
 * figures, windows and user folder, and the engine reads them back. Injected input goes into one
 * first-in, first-out queue that PollEvent drains, and fake windows report size changes through
 * that same queue. Windows belong to whoever created them while this object keeps raw pointers, so
 * each side tells the other when it is destroyed.
 */
#include "platform/fake/PlatformFake.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/fake/PlatformFakeWindow.h"
#include "platform/PlatformKeyMap.h"
#include "platform/PlatformPaths.h"
#include "platform/PlatformVirtualKey.h"

namespace Quorvane {

// The memory figures agree with each other: 4 GiB free of 8 GiB gives the load of 50 percent. With
// install set, this object becomes the current platform and the one it replaces is kept for the
// destructor.
PlatformFake::PlatformFake(bool install) {
    mMemoryStatus.mnTotalPhysical = 8ull << 30;
    mMemoryStatus.mnAvailablePhysical = 4ull << 30;
    mMemoryStatus.mnTotalPageFile = 10ull << 30;
    mMemoryStatus.mnAvailablePageFile = 6ull << 30;
    mMemoryStatus.mnMemoryLoad = 50;
    mProcessMemory.mnWorkingSetSize = 100ull << 20;
    mProcessMemory.mnPeakWorkingSetSize = 120ull << 20;
    mProcessMemory.mnPagefileUsage = 200ull << 20;
    if (install) {
        mpPrevious = Platform::Install(this);
        mbInstalled = true;
    }
}

PlatformFake::~PlatformFake() {
    // A window can outlive this object, so its link back is cut here; its destructor would
    // otherwise call ForgetWindow on a dead platform.
    for (PlatformFakeWindow* window : mWindows) {
        window->Detach();
    }
    // If another platform has been installed since, it stays current. Nested fakes unwind in
    // reverse order, each putting back the one it saved.
    if (mbInstalled && &Platform::Get() == this) {
        Platform::Install(mpPrevious);
    }
    // Set only when GetUserDataFolder chose the default, so a folder passed to SetUserDataFolder
    // is not deleted through this path. The error code keeps a failed removal from throwing a
    // filesystem error out of the destructor.
    if (!mStrDefaultRoot.empty()) {
        std::error_code error;
        std::filesystem::remove_all(mStrDefaultRoot, error);
    }
}

// Returns the time before stepping it: from 1000 with a step of 10, two calls give 1000 and 1010.
// A step of 0 freezes the clock.
uint64_t PlatformFake::GetSystemTime100ns() {
    const uint64_t now = mnSystemTime;
    mnSystemTime += mnSystemTimeStep;
    return now;
}

std::unique_ptr<PlatformWindow> PlatformFake::CreateWindow(const PlatformWindowDesc& desc) {
    if (mbWindowCreationFails) {
        return nullptr;
    }
    auto window = std::make_unique<PlatformFakeWindow>(*this, desc);
    // Must be listed before ownership passes to the caller, as this list is how the destructor
    // finds the window to detach.
    mWindows.push_back(window.get());
    return window;
}

void PlatformFake::ForgetWindow(PlatformFakeWindow* window) {
    mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
}

// Returns the oldest event first. On an empty queue the caller's event is left untouched.
bool PlatformFake::PollEvent(PlatformEvent& event) {
    if (mEvents.empty()) {
        return false;
    }
    event = mEvents.front();
    mEvents.pop_front();
    return true;
}

// One flag governs all three figure queries, so they fail together and leave their outputs
// unchanged.
bool PlatformFake::GetProcessorTimes(PlatformSystemInfo::ProcessorTimes& times) {
    if (!mbFiguresAvailable) {
        return false;
    }
    times = mProcessorTimes;
    return true;
}

bool PlatformFake::GetMemoryStatus(PlatformSystemInfo::MemoryStatus& status) {
    if (!mbFiguresAvailable) {
        return false;
    }
    status = mMemoryStatus;
    return true;
}

bool PlatformFake::GetProcessMemory(PlatformSystemInfo::ProcessMemory& memory) {
    if (!mbFiguresAvailable) {
        return false;
    }
    memory = mProcessMemory;
    return true;
}

// The default is chosen on the first call, and the folder is ensured again on each call. An empty
// result means that no folder is set or that it could not be ensured.
std::string PlatformFake::GetUserDataFolder() {
    if (!mbUserFolderSet) {
        // Never the user's real folder: tests must not write into it.
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // One folder per fake, so nested fakes do not remove each other's.
        static std::atomic<unsigned> sCount{0};
        // For process 4321 the first fake to get here uses "quorvane-fake-4321-0" under the
        // temporary folder. The process id keeps test programs running side by side apart.
        mStrDefaultRoot = (error ? std::string("/tmp") : base.string()) + "/quorvane-fake-" +
                          std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(sCount++);
        mStrUserDataFolder = mStrDefaultRoot + "/" + PlatformPaths::kApplicationFolder;
        mbUserFolderSet = true;
    }
    if (mStrUserDataFolder.empty() || !PlatformPaths::EnsureFolder(mStrUserDataFolder)) {
        return {};
    }
    return mStrUserDataFolder;
}

// Trailing slashes are dropped, so "/tmp/x//" becomes "/tmp/x", while a lone "/" stays. Setting an
// empty folder also counts as set, which makes GetUserDataFolder fail instead of choosing a
// default.
void PlatformFake::SetUserDataFolder(const std::string& folder) {
    mStrUserDataFolder = folder;
    while (mStrUserDataFolder.size() > 1 && mStrUserDataFolder.back() == '/') {
        mStrUserDataFolder.pop_back();
    }
    mbUserFolderSet = true;
}

void PlatformFake::AdvanceNanoseconds(int64_t nanoseconds) {
    // The product needs 128 bits: at a rate of 1e9 it would overflow 64 signed bits after about
    // 9.2 seconds.
    const __int128 counts = static_cast<__int128>(nanoseconds) * mnFrequency;
    // Rounded to the nearest count, so that at the default 1e9 rate the step is exact.
    const __int128 rounded = (counts >= 0 ? counts + 500000000 : counts - 500000000) / 1000000000;
    // Halves round away from zero: 500 ns at 3 MHz is 1.5 counts and adds 2. A negative step moves
    // the counter back.
    mnCounter = static_cast<uint64_t>(static_cast<__int128>(mnCounter) + rounded);
}

// Returns at once and moves the counter instead of waiting. Zero and negative requests are not
// counted as sleeps.
void PlatformFake::SleepNanoseconds(int64_t nanoseconds) {
    if (nanoseconds <= 0) {
        return;
    }
    AdvanceNanoseconds(nanoseconds);
    mnSlept += nanoseconds;
    ++mnSleeps;
}

void PlatformFake::InjectEvent(const PlatformEvent& event) {
    mEvents.push_back(event);
}

// Key down and key up both go through ToSided, so a pair injected with the same key carries the
// same code.
void PlatformFake::InjectKeyDown(uint16_t virtualKey, bool repeat) {
    PlatformEvent event;
    event.meKind = PlatformEvent::eKind_KeyDown;
    event.mnKey = PlatformKeyMap::ToSided(virtualKey);
    event.mbRepeat = repeat;
    InjectEvent(event);
}

void PlatformFake::InjectKeyUp(uint16_t virtualKey) {
    PlatformEvent event;
    event.meKind = PlatformEvent::eKind_KeyUp;
    event.mnKey = PlatformKeyMap::ToSided(virtualKey);
    InjectEvent(event);
}

void PlatformFake::InjectKeyPress(uint16_t virtualKey) {
    InjectKeyDown(virtualKey);
    InjectKeyUp(virtualKey);
}

// A result of 0 means the key has no mapping; nothing is queued, just as the SDL platform drops
// such a key.
void PlatformFake::InjectSdlKeyDown(int32_t keycode, int32_t scancode) {
    const uint16_t key = PlatformKeyMap::FromSdlKey(keycode, scancode);
    if (key != 0) {
        InjectKeyDown(key);
    }
}

void PlatformFake::InjectSdlKeyUp(int32_t keycode, int32_t scancode) {
    const uint16_t key = PlatformKeyMap::FromSdlKey(keycode, scancode);
    if (key != 0) {
        InjectKeyUp(key);
    }
}

// Alt goes down first and comes up last, so it is held for the whole F4 press.
void PlatformFake::InjectAltF4() {
    InjectKeyDown(eVirtualKey_LeftAlt);
    InjectKeyDown(eVirtualKey_F4);
    InjectKeyUp(eVirtualKey_F4);
    InjectKeyUp(eVirtualKey_LeftAlt);
}

void PlatformFake::InjectMouseButton(uint16_t virtualKey, bool down) {
    PlatformEvent event;
    event.meKind = down ? PlatformEvent::eKind_MouseButtonDown : PlatformEvent::eKind_MouseButtonUp;
    event.mnKey = virtualKey;
    // Where the cursor will be once the motions queued before have been pumped.
    event.mnX = mnInjectedCursorX;
    event.mnY = mnInjectedCursorY;
    InjectEvent(event);
}

void PlatformFake::InjectMouseMotion(int32_t x, int32_t y) {
    PlatformEvent event;
    event.meKind = PlatformEvent::eKind_MouseMotion;
    event.mnX = x;
    event.mnY = y;
    // Recorded when queued, not when polled: a motion to 10, 20 followed by a button press puts
    // 10, 20 in the button event even if neither has been polled yet.
    mnInjectedCursorX = x;
    mnInjectedCursorY = y;
    InjectEvent(event);
}

void PlatformFake::InjectMouseWheel(int32_t delta) {
    PlatformEvent event;
    event.meKind = PlatformEvent::eKind_MouseWheel;
    event.mnWheel = delta;
    InjectEvent(event);
}

namespace {
PlatformEvent KindOnly(PlatformEvent::eKind kind) {
    PlatformEvent event;
    event.meKind = kind;
    return event;
}
} // namespace

void PlatformFake::InjectFocusGained() {
    InjectEvent(KindOnly(PlatformEvent::eKind_FocusGained));
}

void PlatformFake::InjectFocusLost() {
    InjectEvent(KindOnly(PlatformEvent::eKind_FocusLost));
}

void PlatformFake::InjectClose() {
    InjectEvent(KindOnly(PlatformEvent::eKind_Close));
}

void PlatformFake::InjectMaximised() {
    InjectEvent(KindOnly(PlatformEvent::eKind_Maximised));
}

void PlatformFake::InjectRestored() {
    InjectEvent(KindOnly(PlatformEvent::eKind_Restored));
}

// The size travels in the position fields, the same way the SDL platform reports it.
void PlatformFake::InjectResized(int32_t width, int32_t height) {
    PlatformEvent event = KindOnly(PlatformEvent::eKind_Resized);
    event.mnX = width;
    event.mnY = height;
    InjectEvent(event);
}

} // namespace Quorvane
