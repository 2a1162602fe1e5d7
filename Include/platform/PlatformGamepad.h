// The gamepad half of the platform layer, shaped as the two XInput calls the
// input code relies on: read the state of controller N, set its two motors.
// Back ends: PlatformSdlGamepad (SDL game controllers) and PlatformFakeGamepad
// (state set by hand, for tests). Owned by whoever creates it (the input system).
#pragma once

#include <cstdint>

#include "platform/PlatformGamepadState.h"
#include "platform/PlatformGamepadVibration.h"

namespace Quorvane {

class PlatformGamepad {
public:
    // Controllers are numbered from 0; only controller 0 is ever connected here.
    static constexpr uint32_t kMaxControllers = 1;

    virtual ~PlatformGamepad() = default;

    // Reads controller nUserIndex into state. True when it is connected; false
    // otherwise, and state is then all zero. Picks up a pad plugged in since the
    // last call and drops one that was pulled out.
    virtual bool GetState(uint32_t nUserIndex, PlatformGamepadState& state) = 0;

    // Sets both motors of controller nUserIndex; they keep these speeds until the
    // next call (0, 0 stops them). True when the controller is connected.
    virtual bool SetState(uint32_t nUserIndex, const PlatformGamepadVibration& vibration) = 0;
};

} // namespace Quorvane
