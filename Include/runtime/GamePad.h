// Gamepad 0 as the input system sees it each frame: sticks with radial dead zones,
// triggers with a threshold, the down/held/up edges of the fourteen buttons, and
// the rumble (a strength that fades out over a duration, split between the two
// motors by a balance). The InputManager owns the one GamePad; the GamePad owns
// its state and vibration records and its platform back end, unless one is lent.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/PlatformGamepadState.h"
#include "platform/PlatformGamepadVibration.h"

namespace Quorvane {

class PlatformGamepad;

class GamePad {
public:
    static constexpr uint32_t kButtonCount = 14;
    // XInput masks of the buttons, by index (the eButton code minus 0x1000).
    static const uint16_t kButtonMasks[kButtonCount];

    enum eStickAxis : uint32_t {
        eStickAxis_LeftX = 0,
        eStickAxis_LeftY,
        eStickAxis_RightX,
        eStickAxis_RightY,
        eStickAxis_Count,
    };

    struct ButtonState {
        bool mbDown = false; // went down at the last poll
        bool mbHeld = false; // down at the last poll (also in its first frame)
        bool mbUp = false;   // went up at the last poll
    };

    // One stick axis after the dead zone. Raw units are XInput's (-32768..32767,
    // +Y up); the magnitudes are shared by both axes of a stick.
    struct StickAxis {
        float mfRaw = 0.0f;        // the thumb value
        float mfDirection = 0.0f;  // this axis's share of the unit direction, -1..1
        float mfDeadZoned = 0.0f;  // min(magnitude, maximum) - dead zone, raw units; 0 inside
        float mfNormalised = 0.0f; // the same over (maximum - dead zone), 0..1
    };

    // Reads through the platform's own gamepad: SDL's game controllers, or, while
    // the fake platform is installed, a fake pad that stays disconnected (tests
    // never see a real device unless they lend one).
    GamePad();
    // Reads through `backend` (not owned; must outlive this object).
    explicit GamePad(PlatformGamepad* backend);
    ~GamePad();
    GamePad(const GamePad&) = delete;
    GamePad& operator=(const GamePad&) = delete;

    // Lends a back end (not owned); null goes back to the pad's own one. The edge,
    // stick and trigger states carry over until the next poll.
    void SetBackend(PlatformGamepad* backend);
    PlatformGamepad* GetBackend() const { return mpBackend; }

    // Reads the controller once: dead zones, trigger threshold, button edges. A
    // failed read (no controller) only clears the connected flag: sticks, triggers
    // and held buttons keep the values of the last good read.
    void PollInputs();
    // The button edges from the last read mask; called at the end of PollInputs.
    void UpdateButtons();
    // Sends both motor speeds (0 off .. 65535 full) when connected; else nothing.
    void SetMotors(uint16_t left, uint16_t right) const;

    // Rumble. Starting one makes the stored duration the longest requested so far
    // and restarts the timer at it; strength is clamped to [0, 1]; balance -1 is all
    // left motor, +1 all right, anything outside [-1, 1] drives both motors alike.
    void StartVibration(float strength, float duration, float balance);
    // One frame of rumble: the timer falls by dt (seconds) x decayRate, so a rumble
    // lasts duration / decayRate seconds; when enabled the motors get the faded
    // speeds, or 0 once the rumble has run out.
    void AdvanceVibration(float dt, float decayRate, bool enabled);

    bool IsConnected() const { return mbConnected; }
    bool HasPacketChanged() const { return mbPacketChanged; }
    // index: the button's place in the table (0..13); any other index is never pressed.
    bool IsButtonDown(uint32_t index) const { return index < kButtonCount && maButtons[index].mbDown; }
    bool IsButtonHeld(uint32_t index) const { return index < kButtonCount && maButtons[index].mbHeld; }
    bool IsButtonUp(uint32_t index) const { return index < kButtonCount && maButtons[index].mbUp; }
    const StickAxis& GetStickAxis(eStickAxis axis) const { return maSticks[axis]; }
    // The normalised magnitude along this axis's direction, -1..1; 0 inside the dead zone.
    float GetStickValue(eStickAxis axis) const;
    // 0..255; 0 below the threshold.
    uint8_t GetLeftTrigger() const { return mnLeftTrigger; }
    uint8_t GetRightTrigger() const { return mnRightTrigger; }
    uint16_t GetButtons() const { return mnButtons; }
    uint32_t GetUserIndex() const { return mnUserIndex; }
    const PlatformGamepadState& GetState() const { return *mpState; }
    // The motor speeds last sent.
    const PlatformGamepadVibration& GetVibration() const { return *mpVibration; }

    float GetLeftStickDeadZone() const { return mfLeftStickDeadZone; }   // raw units
    float GetRightStickDeadZone() const { return mfRightStickDeadZone; } // raw units
    float GetTriggerThreshold() const { return mfTriggerThreshold; }     // 0..255
    float GetStickMaximum() const { return mfStickMaximum; }             // raw units

    // The rumble fields, also written directly by game code that starts its own.
    float GetVibrationTimer() const { return mfVibrationTimer; }
    float GetVibrationDuration() const { return mfVibrationDuration; }
    float GetVibrationStrength() const { return mfVibrationStrength; }
    float GetVibrationBalance() const { return mfVibrationBalance; }
    void SetVibrationTimer(float timer) { mfVibrationTimer = timer; }
    void SetVibrationDuration(float duration) { mfVibrationDuration = duration; }
    void SetVibrationStrength(float strength) { mfVibrationStrength = strength; }
    void SetVibrationBalance(float balance) { mfVibrationBalance = balance; }

private:
    void ApplyDeadZone(int16_t rawX, int16_t rawY, float deadZone, StickAxis& x, StickAxis& y) const;

    float mfVibrationTimer = 0.0f;
    float mfVibrationDuration = 10.0f;
    float mfVibrationStrength = 0.0f;
    ButtonState maButtons[kButtonCount];
    StickAxis maSticks[eStickAxis_Count];
    uint8_t mnLeftTrigger = 0;
    uint8_t mnRightTrigger = 0;
    uint16_t mnButtons = 0;
    uint32_t mnUserIndex = 0;
    std::unique_ptr<PlatformGamepadState> mpState;
    bool mbConnected = false;
    bool mbPacketChanged = false;
    float mfLeftStickDeadZone = 7949.0f;
    float mfRightStickDeadZone = 8689.0f;
    float mfTriggerThreshold = 30.0f;
    float mfStickMaximum = 32767.0f;
    float mfVibrationBalance = 0.0f;
    std::unique_ptr<PlatformGamepadVibration> mpVibration;

    std::unique_ptr<PlatformGamepad> mpOwnBackend;
    PlatformGamepad* mpBackend = nullptr;
};

} // namespace Quorvane
