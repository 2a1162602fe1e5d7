// One input or window event as either back end delivers it to the pump,
// already in Windows terms (virtual-key codes, wheel units of 120 per notch).
// Produced by Platform::PollEvent, consumed by PlatformEvents::Pump.
#pragma once

#include <cstdint>

namespace Quorvane {

struct PlatformEvent {
    enum eKind : uint32_t {
        eKind_None = 0,
        eKind_KeyDown,         // mnKey: sided virtual key (0xA0..0xA5 for modifiers); mbRepeat
        eKind_KeyUp,           // mnKey
        eKind_MouseButtonDown, // mnKey: 1, 2, 4, 5 or 6; mnX, mnY: cursor in client pixels
        eKind_MouseButtonUp,   // as above
        eKind_MouseMotion,     // mnX, mnY: cursor in client pixels
        eKind_MouseWheel,      // mnWheel: signed, 120 per notch, positive away from the user
        eKind_FocusGained,
        eKind_FocusLost,
        eKind_Close,           // the close button, or a termination request to the process
        eKind_Maximised,
        eKind_Restored,
        eKind_Resized,         // mnX, mnY: the new client width and height in pixels
    };

    eKind meKind = eKind_None;
    uint16_t mnKey = 0;
    bool mbRepeat = false;
    int32_t mnX = 0;
    int32_t mnY = 0;
    int32_t mnWheel = 0;
};

} // namespace Quorvane
