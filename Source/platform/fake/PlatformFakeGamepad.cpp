/*
 * Simulates a gamepad from one stored state, which is returned for each valid user index while
 * connected. The input setters go through Changed, which keeps the packet number in step with real
 * input changes.
 */
#include "platform/fake/PlatformFakeGamepad.h"

namespace Quorvane {

bool PlatformFakeGamepad::GetState(uint32_t nUserIndex, PlatformGamepadState& state) {
    // Failed polls count too.
    ++mnPolls;
    if (!mbConnected || nUserIndex >= kMaxControllers) {
        state = PlatformGamepadState();
        return false;
    }
    state = mState;
    return true;
}

bool PlatformFakeGamepad::SetState(uint32_t nUserIndex, const PlatformGamepadVibration& vibration) {
    if (!mbConnected || nUserIndex >= kMaxControllers)
        return false;
    mMotors = vibration;
    // Keeps each accepted setting in order; a refused call leaves no trace.
    maMotorHistory.push_back(vibration);
    return true;
}

void PlatformFakeGamepad::SetConnected(bool bConnected) {
    // Reconnecting counts as a change, so a reader comparing packet numbers notices it even with
    // the same inputs.
    if (bConnected && !mbConnected)
        ++mState.mnPacketNumber;
    if (!bConnected)
        mMotors = PlatformGamepadVibration();
    mbConnected = bConnected;
}

void PlatformFakeGamepad::Changed(const PlatformGamepadState& next) {
    // Saved first because the assignment below overwrites it, which also makes the caller's own
    // packet number irrelevant. From packet 7, setting the same buttons again stays at 7 and
    // different ones give 8.
    const uint32_t nPacket = mState.mnPacketNumber;
    const bool bChanged = !next.SameInputs(mState);
    mState = next;
    mState.mnPacketNumber = bChanged ? nPacket + 1 : nPacket;
}

void PlatformFakeGamepad::SetInputs(const PlatformGamepadState& state) { Changed(state); }

void PlatformFakeGamepad::SetButtons(uint16_t nButtons) {
    PlatformGamepadState next = mState;
    next.mnButtons = nButtons;
    Changed(next);
}

void PlatformFakeGamepad::SetTriggers(uint8_t nLeft, uint8_t nRight) {
    PlatformGamepadState next = mState;
    next.mnLeftTrigger = nLeft;
    next.mnRightTrigger = nRight;
    Changed(next);
}

void PlatformFakeGamepad::SetLeftStick(int16_t nX, int16_t nY) {
    PlatformGamepadState next = mState;
    next.mnThumbLX = nX;
    next.mnThumbLY = nY;
    Changed(next);
}

void PlatformFakeGamepad::SetRightStick(int16_t nX, int16_t nY) {
    PlatformGamepadState next = mState;
    next.mnThumbRX = nX;
    next.mnThumbRY = nY;
    Changed(next);
}

} // namespace Quorvane
