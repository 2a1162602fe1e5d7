// A virtual Xbox 360 pad attached to SDL (vendor 0x045E, product 0x028E), for
// driving the real SDL gamepad back end from tests and scripted runs: its inputs
// are set in XInput's shape, and the motor speeds SDL sends it are recorded.
// Owned by the test; detached when destroyed.
#pragma once

#include <cstdint>

#include "platform/PlatformGamepadState.h"
#include "platform/PlatformGamepadVibration.h"

struct _SDL_Joystick;

namespace Quorvane {

class PlatformSdlVirtualGamepad {
public:
    PlatformSdlVirtualGamepad();
    ~PlatformSdlVirtualGamepad();
    PlatformSdlVirtualGamepad(const PlatformSdlVirtualGamepad&) = delete;
    PlatformSdlVirtualGamepad& operator=(const PlatformSdlVirtualGamepad&) = delete;

    // False when SDL could not attach the device.
    bool IsAttached() const { return mpJoystick != nullptr; }
    // Pulls the pad out (as unplugging it would); cannot be undone.
    void Detach();

    // Sets buttons, triggers and sticks; they show after the next poll of SDL.
    // The packet number of state is ignored.
    void SetInputs(const PlatformGamepadState& state);

    // The last motor speeds SDL sent and how many times it sent them.
    const PlatformGamepadVibration& GetMotors() const { return mMotors; }
    uint32_t GetRumbleCount() const { return mnRumbles; }

private:
    static int Rumble(void* pUser, uint16_t nLow, uint16_t nHigh);

    _SDL_Joystick* mpJoystick = nullptr;
    PlatformGamepadVibration mMotors;
    int mnDeviceIndex = -1;
    uint32_t mnRumbles = 0;
    bool mbSubsystemStarted = false;
};

} // namespace Quorvane
