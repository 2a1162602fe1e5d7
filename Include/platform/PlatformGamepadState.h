// One reading of a gamepad in XInput's shape: the 16-bit button mask with
// XInput's bit values, triggers 0..255 and thumb sticks as signed 16-bit with
// +Y up. Filled by a PlatformGamepad back end; the caller owns the record.
#pragma once

#include <cstdint>

namespace Quorvane {

struct PlatformGamepadState {
    // Bits of mnButtons, the values of XInput's XINPUT_GAMEPAD_* masks.
    enum eButtonMask : uint16_t {
        eButtonMask_DpadUp = 0x0001,
        eButtonMask_DpadDown = 0x0002,
        eButtonMask_DpadLeft = 0x0004,
        eButtonMask_DpadRight = 0x0008,
        eButtonMask_Start = 0x0010,
        eButtonMask_Back = 0x0020,
        eButtonMask_LeftThumb = 0x0040,
        eButtonMask_RightThumb = 0x0080,
        eButtonMask_LeftShoulder = 0x0100,
        eButtonMask_RightShoulder = 0x0200,
        eButtonMask_A = 0x1000,
        eButtonMask_B = 0x2000,
        eButtonMask_X = 0x4000,
        eButtonMask_Y = 0x8000,
    };

    // Changes whenever any of the values below changes between two readings.
    uint32_t mnPacketNumber = 0;
    uint16_t mnButtons = 0;
    uint8_t mnLeftTrigger = 0;  // 0 released .. 255 fully pressed
    uint8_t mnRightTrigger = 0; // 0 released .. 255 fully pressed
    int16_t mnThumbLX = 0;      // -32768 left .. 32767 right
    int16_t mnThumbLY = 0;      // -32768 down .. 32767 up
    int16_t mnThumbRX = 0;
    int16_t mnThumbRY = 0;

    // Compares the readings themselves, not the packet number.
    bool SameInputs(const PlatformGamepadState& other) const {
        return mnButtons == other.mnButtons && mnLeftTrigger == other.mnLeftTrigger &&
               mnRightTrigger == other.mnRightTrigger && mnThumbLX == other.mnThumbLX &&
               mnThumbLY == other.mnThumbLY && mnThumbRX == other.mnThumbRX &&
               mnThumbRY == other.mnThumbRY;
    }
};

} // namespace Quorvane
