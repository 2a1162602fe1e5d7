// The keyboard and mouse state kept by the platform layer: 256 entries in
// Windows virtual-key codes, the cursor position and the wheel. Fed only by the
// events the pump processes (real or injected), never by asking the OS, so tests
// see exactly what they inject. Owned by the Platform back end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/PlatformEvent.h"

namespace Quorvane {

class PlatformKeyboard {
public:
    PlatformKeyboard();

    // Applies one key, button, motion or focus event. Shift, Ctrl and Alt set their
    // left/right code and keep the generic code (0x10, 0x11, 0x12) down while either
    // side is down. Focus lost releases everything, so no key stays stuck.
    void Apply(const PlatformEvent& event);

    bool IsDown(uint16_t virtualKey) const;
    // GetKeyboardState layout: byte n has its top bit (0x80) set while key n is down.
    void GetKeyboardState(uint8_t (&state)[256]) const;
    // The same layout for the keys that went down since the last call, whether or
    // not they are still down: a tap that went down and up again between two reads
    // of the state is seen here and nowhere else. A key-down for a key already down
    // (a repeat) is no press. The record then starts again.
    void TakePressedKeys(uint8_t (&pressed)[256]);
    // Releases every key and button and forgets the presses not yet taken (the
    // cursor stays).
    void ReleaseAll();

    // Last known cursor position in client pixels of the window (x right, y down).
    int32_t GetCursorX() const { return mnCursorX; }
    int32_t GetCursorY() const { return mnCursorY; }
    void SetCursor(int32_t x, int32_t y);

private:
    void SetKey(uint16_t virtualKey, bool down);

    std::array<bool, 256> maKeys;
    std::array<bool, 256> maPressed;
    int32_t mnCursorX = 0;
    int32_t mnCursorY = 0;
};

} // namespace Quorvane
