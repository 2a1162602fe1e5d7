// Gamepad back end for tests: the pad's presence and state are set by hand and
// every motor setting is recorded. Owned by the test.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PlatformGamepad.h"

namespace Quorvane {

class PlatformFakeGamepad : public PlatformGamepad {
public:
    bool GetState(uint32_t nUserIndex, PlatformGamepadState& state) override;
    bool SetState(uint32_t nUserIndex, const PlatformGamepadVibration& vibration) override;

    // Plugs controller 0 in or pulls it out. A pad pulled out forgets its motors.
    void SetConnected(bool bConnected);
    bool IsConnected() const { return mbConnected; }

    // The inputs the next GetState reports; the packet number is the fake's own
    // and changes when the inputs do.
    void SetInputs(const PlatformGamepadState& state);
    void SetButtons(uint16_t nButtons);
    void SetTriggers(uint8_t nLeft, uint8_t nRight);
    void SetLeftStick(int16_t nX, int16_t nY);
    void SetRightStick(int16_t nX, int16_t nY);
    const PlatformGamepadState& GetInputs() const { return mState; }

    // Motor speeds now applied (0, 0 when disconnected), and every SetState call
    // that reached a connected pad, oldest first.
    const PlatformGamepadVibration& GetMotors() const { return mMotors; }
    const std::vector<PlatformGamepadVibration>& GetMotorHistory() const { return maMotorHistory; }
    void ClearMotorHistory() { maMotorHistory.clear(); }
    // Number of GetState calls, connected or not.
    uint32_t GetPollCount() const { return mnPolls; }

private:
    void Changed(const PlatformGamepadState& next);

    PlatformGamepadState mState;
    PlatformGamepadVibration mMotors;
    std::vector<PlatformGamepadVibration> maMotorHistory;
    uint32_t mnPolls = 0;
    bool mbConnected = false;
};

} // namespace Quorvane
