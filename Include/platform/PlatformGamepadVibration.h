// The two rumble motor speeds sent to a gamepad, in XInput's shape. The caller
// owns the record and hands it to PlatformGamepad::SetState.
#pragma once

#include <cstdint>

namespace Quorvane {

struct PlatformGamepadVibration {
    uint16_t mnLeftMotorSpeed = 0;  // low-frequency (heavy) motor, 0 off .. 65535 full
    uint16_t mnRightMotorSpeed = 0; // high-frequency (light) motor, 0 off .. 65535 full

    bool operator==(const PlatformGamepadVibration&) const = default;
};

} // namespace Quorvane
