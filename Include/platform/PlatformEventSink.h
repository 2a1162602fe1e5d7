// Receiver of what the event pump makes of the window's events. The runtime's
// window manager implements it and forwards the system messages to the engine's
// message ring; every method is called on the engine thread, inside Pump.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvane {

class PlatformEventSink {
public:
    // The system message numbers, the same values as the engine's eSysMessage.
    enum eMessage : uint32_t {
        eMessage_FocusGained = 0,
        eMessage_FocusLost = 1,
        eMessage_Activated = 4,      // sent on activation and deactivation alike
        eMessage_SysKeyReleased = 5, // parameter: generic virtual-key code (eVirtualKey_F4 for Alt+F4)
        eMessage_Close = 6,
    };

    // Focus gained gives 4 then 0, focus lost 4 then 1 (activation precedes focus,
    // as on Windows); a key released while Alt is held, or F10 released, gives 5
    // with the key's generic code; a close request gives 6, and so does F4 going
    // down while Alt is held (once per press, after its OnKeyDown). Parameters are
    // 0 otherwise.
    virtual void OnSystemMessage(uint32_t message, size_t parameter) = 0;

    // Every key-down (auto-repeats included), with the generic virtual-key code,
    // whether or not Alt is held.
    virtual void OnKeyDown(uint16_t /*virtualKey*/) {}

    // One wheel event, signed, 120 per notch (positive away from the user).
    virtual void OnMouseWheel(int32_t /*delta*/) {}

    // The window was maximised or restored from maximised.
    virtual void OnWindowMaximised() {}
    virtual void OnWindowRestored() {}

    // The client area changed size (pixels), whatever the cause. The window system
    // may send it before or after the maximise and restore notices; entering full
    // screen sends only this one.
    virtual void OnWindowResized(int32_t /*width*/, int32_t /*height*/) {}

protected:
    ~PlatformEventSink() = default;
};

} // namespace Quorvane
