#include "runtime/GamePad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/fake/PlatformFakeGamepad.h"
#include "platform/Platform.h"
#include "platform/sdl/PlatformSdlGamepad.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

const uint16_t GamePad::kButtonMasks[kButtonCount] = {
    PlatformGamepadState::eButtonMask_DpadUp,       PlatformGamepadState::eButtonMask_DpadDown,
    PlatformGamepadState::eButtonMask_DpadLeft,     PlatformGamepadState::eButtonMask_DpadRight,
    PlatformGamepadState::eButtonMask_Start,        PlatformGamepadState::eButtonMask_Back,
    PlatformGamepadState::eButtonMask_LeftThumb,    PlatformGamepadState::eButtonMask_RightThumb,
    PlatformGamepadState::eButtonMask_LeftShoulder, PlatformGamepadState::eButtonMask_RightShoulder,
    PlatformGamepadState::eButtonMask_A,            PlatformGamepadState::eButtonMask_B,
    PlatformGamepadState::eButtonMask_X,            PlatformGamepadState::eButtonMask_Y,
};

namespace {

// A motor speed from a float, truncated; anything that is not a number in range
// (a negative decay rate lets the fade grow past 1) is held to 0..65535.
uint16_t MotorSpeed(float speed) {
    if (!(speed > 0.0f))
        return 0;
    if (speed >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(speed);
}

} // namespace

GamePad::GamePad()
    : mpState(std::make_unique<PlatformGamepadState>()), mpVibration(std::make_unique<PlatformGamepadVibration>()) {
    if (std::strcmp(Platform::Get().GetName(), "fake") == 0) {
        mpOwnBackend = std::make_unique<PlatformFakeGamepad>();
    } else {
        auto sdl = std::make_unique<PlatformSdlGamepad>();
        if (!sdl->GetLastError().empty())
            LoggerSystem::Log(eLogKind_Warning, "InputManager: gamepad: %s\n", sdl->GetLastError().c_str());
        mpOwnBackend = std::move(sdl);
    }
    mpBackend = mpOwnBackend.get();
}

GamePad::GamePad(PlatformGamepad* backend)
    : mpState(std::make_unique<PlatformGamepadState>()), mpVibration(std::make_unique<PlatformGamepadVibration>()),
      mpBackend(backend) {}

GamePad::~GamePad() = default;

void GamePad::SetBackend(PlatformGamepad* backend) {
    mpBackend = backend ? backend : mpOwnBackend.get();
}

void GamePad::PollInputs() {
    const uint32_t nPreviousPacket = mpState->mnPacketNumber;
    *mpState = PlatformGamepadState();
    mbConnected = mpBackend && mpBackend->GetState(mnUserIndex, *mpState);
    mbPacketChanged = mpState->mnPacketNumber != nPreviousPacket;
    if (!mbConnected) {
        // The edges describe a change between two reads, and none was seen: a
        // button that went down just before the pad was pulled must not read as
        // going down again in every frame until it is plugged back in.
        for (ButtonState& button : maButtons) {
            button.mbDown = false;
            button.mbUp = false;
        }
        return;
    }

    ApplyDeadZone(mpState->mnThumbLX, mpState->mnThumbLY, mfLeftStickDeadZone, maSticks[eStickAxis_LeftX],
                  maSticks[eStickAxis_LeftY]);
    ApplyDeadZone(mpState->mnThumbRX, mpState->mnThumbRY, mfRightStickDeadZone, maSticks[eStickAxis_RightX],
                  maSticks[eStickAxis_RightY]);

    mnLeftTrigger = static_cast<float>(mpState->mnLeftTrigger) >= mfTriggerThreshold ? mpState->mnLeftTrigger : 0;
    mnRightTrigger = static_cast<float>(mpState->mnRightTrigger) >= mfTriggerThreshold ? mpState->mnRightTrigger : 0;

    UpdateButtons();
}

void GamePad::ApplyDeadZone(int16_t rawX, int16_t rawY, float deadZone, StickAxis& x, StickAxis& y) const {
    const float fx = static_cast<float>(rawX);
    const float fy = static_cast<float>(rawY);
    const float magnitude = std::sqrt(fx * fx + fy * fy);
    const float dirX = magnitude > 0.0f ? fx / magnitude : 0.0f;
    const float dirY = magnitude > 0.0f ? fy / magnitude : 0.0f;
    float deadZoned = 0.0f;
    float normalised = 0.0f;
    // Radial: the whole stick is dead inside the circle, and the live range starts
    // from 0 at its edge, so small diagonal moves do not snap to an axis.
    if (magnitude > deadZone) {
        deadZoned = std::min(magnitude, mfStickMaximum) - deadZone;
        normalised = deadZoned / (mfStickMaximum - deadZone);
    }
    x = {fx, dirX, deadZoned, normalised};
    y = {fy, dirY, deadZoned, normalised};
}

void GamePad::UpdateButtons() {
    mnButtons = mpState->mnButtons;
    for (uint32_t i = 0; i < kButtonCount; ++i) {
        ButtonState& button = maButtons[i];
        const bool bPressed = (mnButtons & kButtonMasks[i]) != 0;
        button.mbDown = bPressed && !button.mbHeld;
        button.mbUp = !bPressed && button.mbHeld;
        button.mbHeld = bPressed;
    }
}

float GamePad::GetStickValue(eStickAxis axis) const {
    if (axis >= eStickAxis_Count)
        return 0.0f;
    return maSticks[axis].mfNormalised * maSticks[axis].mfDirection;
}

void GamePad::SetMotors(uint16_t left, uint16_t right) const {
    if (!mbConnected || !mpBackend)
        return;
    mpVibration->mnLeftMotorSpeed = left;
    mpVibration->mnRightMotorSpeed = right;
    mpBackend->SetState(mnUserIndex, *mpVibration);
}

void GamePad::StartVibration(float strength, float duration, float balance) {
    if (duration > mfVibrationDuration)
        mfVibrationDuration = duration;
    // A new rumble restarts at the longest duration asked for so far.
    mfVibrationTimer = mfVibrationDuration;
    mfVibrationBalance = balance;
    mfVibrationStrength = strength > 0.0f ? std::min(strength, 1.0f) : 0.0f; // NaN gives 0
}

void GamePad::AdvanceVibration(float dt, float decayRate, bool enabled) {
    if (mfVibrationTimer >= 0.0f)
        mfVibrationTimer -= dt * decayRate;
    if (!enabled)
        return;
    if (mfVibrationStrength < 0.0f || mfVibrationTimer < 0.0f) {
        mfVibrationTimer = 0.0f;
        mfVibrationStrength = 0.0f;
        SetMotors(0, 0);
        return;
    }
    const float fade = mfVibrationDuration > 0.0f ? mfVibrationTimer / mfVibrationDuration : 0.0f;
    if (!(mfVibrationBalance >= -1.0f && mfVibrationBalance <= 1.0f)) {
        const uint16_t speed = MotorSpeed(fade * (mfVibrationStrength * 65535.0f));
        SetMotors(speed, speed);
        return;
    }
    // 65535 at balance -1, 32767 at 0, 0 at +1 for the left motor; the right gets the rest.
    const float leftWeight = std::trunc((1.0f - (mfVibrationBalance + 1.0f)) * 32767.5f + 32767.5f);
    const float rightWeight = 65535.0f - leftWeight;
    SetMotors(MotorSpeed(leftWeight * mfVibrationStrength * fade), MotorSpeed(rightWeight * mfVibrationStrength * fade));
}

} // namespace Quorvane
