// Engine system 1: turns the keyboard, the mouse and gamepad 0 into named virtual
// buttons and axes for the game ("Jump", "Horizontal", "L Stick Horizontal"). Each
// Update snapshots the 256 keys and polls the pad before the window's pump and the
// game logic run. EngineCore owns it; it owns its bindings and the GamePad.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "runtime/GamePad.h"
#include "runtime/Systems.h"
#include "runtime/eButton.h"
#include "runtime/eUserButton.h"

namespace Quorvane {

class PlatformGamepad;
class Window;

class InputManager : public Systems {
public:
    // What drives a binding's value.
    enum eBindingType : int32_t {
        eBindingType_Buttons = 0,
        eBindingType_MouseAxis = 1,
        eBindingType_GamepadAxis = 2, // any value other than 0 and 1 reads the gamepad
    };

    // One named binding: up to four buttons (positive, negative and an alternative
    // of each) moving a smoothed value in [-1, 1], or one analog axis.
    struct VirtualButton {
        OString mName;
        OString mPositiveDescription{"Description for Positive Button"};
        OString mNegativeDescription{"Description for Negative Button"};
        eButton mePositive = NONE;
        eButton meNegative = NONE;
        eButton meAltPositive = NONE;
        eButton meAltNegative = NONE;
        float mfValue = 0.0f;        // -1..1
        float mfGravity = 3.0f;      // per second, the return to 0
        float mfDead = 0.01f;        // half-width of the band snapped to 0
        float mfSensitivity = 3.0f;  // per second, the move towards +1 or -1
        bool mbSnap = false;         // a press first drops a value of the other sign to 0
        bool mbInvert = false;       // kept in the settings; nothing applies it
        int32_t mnType = eBindingType_Buttons;
        // Mouse: 0 delta x, 1 delta y, 2 wheel. Gamepad: 0 left x, 1 left y,
        // 2 right x, 3 right y, 4 left trigger, 5 right trigger.
        int32_t mnAxis = 0;
    };

    // Bindings are ordered by the bytes of their names; a plain text finds one
    // without making an engine string.
    struct NameOrder {
        using is_transparent = void;
        static const char* Text(const OString& s) { return s.c_str() ? s.c_str() : ""; }
        bool operator()(const OString& a, const OString& b) const { return std::strcmp(Text(a), Text(b)) < 0; }
        bool operator()(const OString& a, const char* b) const { return std::strcmp(Text(a), b) < 0; }
        bool operator()(const char* a, const OString& b) const { return std::strcmp(a, Text(b)) < 0; }
    };
    using BindingMap = std::map<OString, VirtualButton, NameOrder>;
    using KeyNameMap = std::map<eButton, OString>;

    // Words of a key snapshot: bit n of the whole is bit n % 32 of word n / 32.
    static constexpr uint32_t kKeyWords = 8;
    static constexpr uint32_t kKeyCount = kKeyWords * 32;
    static constexpr uint16_t kFirstGamepadCode = XBUTTON_DPAD_UP;

    InputManager();
    ~InputManager() override;

    // Hooks the wheel slot, polls the pad once and stops its motors. Always true.
    bool Init() override;
    // Polls the pad, snapshots the keys, moves every binding's value (dt seconds),
    // then runs the rumble.
    void Update(float dt) override;
    // The snapshot becomes the previous one; the wheel of the frame is over.
    void PostUpdate() override;
    void Shutdown() override {}
    // Maps the default buttons (without removing other bindings).
    void LoadDefaults() override;
    // Removes every binding, then reads the count and each binding's 14 values.
    void LoadSettings(TextSerialiser& serial) override;
    // Writes what LoadSettings reads.
    void SaveSettings(TextSerialiser& serial) override;

    // One physical button. Keys and mouse buttons count as held from their second
    // frame down; a gamepad button is held from its first. A key tapped between two
    // frames (down and up again before the snapshot) is down and held for one frame,
    // then up, so a short press at a low frame rate is never lost. Codes that name
    // no key or pad button are never pressed.
    bool GetKey(eButton button) const;     // held
    bool GetKeyDown(eButton button) const; // went down this frame
    bool GetKeyUp(eButton button) const;   // went up this frame

    // A binding's positive pair (or negative pair) of buttons, either one counting.
    // A name that is not bound is never pressed.
    bool GetButton(const char* name, bool negative = false) const;
    bool GetButtonDown(const char* name, bool negative = false) const;
    bool GetButtonUp(const char* name, bool negative = false) const;
    // A binding's value, -1..1: the smoothed value for buttons, the device for
    // axes (wheel in notches this frame). 0 for a name that is not bound.
    float GetAxis(const char* name) const;

    // Replaces any binding of that name; buttons form, default tuning.
    void MapButton(const char* name, eButton positive, eButton negative, eButton altPositive,
                   eButton altNegative);
    // Axis form: no buttons, the device read directly.
    void MapButton(const char* name, int32_t type, int32_t axis);
    // Overwrites the binding of the same name, or inserts a copy.
    void MapButton(const VirtualButton& binding);
    void MapUserButton(eUserButton /*slot*/, eButton /*button*/) const {}
    // The 17 bindings the game is played with.
    void MapDefaultButtons();

    const BindingMap& GetBindings() const { return mBindings; }
    // Null when no binding has that name.
    const VirtualButton* FindBinding(const char* name) const;
    // The name of every button code ("KEYBOARD_A", "XBUTTON_START", ...).
    const KeyNameMap& GetKeyNames() const { return mKeyNames; }

    // The cursor in client pixels of the game window (x right, y down).
    Math::Vector2 GetMousePosition() const;
    Math::Vector2 GetMousePosition(const Window& window) const;
    // Always (0, 0): the engine does not track mouse movement.
    Math::Vector2 GetMouseDelta() const { return mMouseDelta; }
    // Notches of the wheel this frame (raw units / 120), positive away from the user.
    float GetMouseWheel() const { return static_cast<float>(mnWheel) * (1.0f / 120.0f); }

    // Gamepad 0. stick / side: 0 left, anything else right.
    bool IsController() const { return mGamePad.IsConnected(); }
    float GetAnalogX(int stick) const;  // -1..1, 0 inside the dead zone
    float GetAnalogY(int stick) const;  // -1..1, +1 up
    float GetTriggers(int side) const;  // 0..1, 0 below the threshold
    // Motor speeds, 0 off .. 65535 full; only a connected pad receives them.
    void SetVibrate(uint16_t left, uint16_t right) const;
    void StopVibrate() const;
    // Starts a rumble: the timer falls by dt x decayRate a frame from the longest
    // duration requested so far; strength 0..1; balance -1 left .. +1 right.
    void InvokeVibration(float strength, float decayRate, float duration, float balance);
    bool IsVibrateOn() const { return mbVibrationEnabled; }
    // Switching vibration off also stops the motors, which would otherwise keep
    // their last speeds with nothing left to drive them.
    void ToggleVibrate(bool on);
    float GetVibrationDecayRate() const { return mfVibrationDecayRate; }
    void SetVibrationDecayRate(float decayRate) { mfVibrationDecayRate = decayRate; }

    // The key snapshots, kKeyWords words each; game code reads them directly. The
    // current one holds the keys down at the snapshot and the keys tapped since the
    // last one; the tapped ones alone are kept apart as well.
    const uint32_t* GetCurrentKeys() const { return maCurrentKeys; }
    const uint32_t* GetPreviousKeys() const { return maPreviousKeys; }
    const uint32_t* GetTappedKeys() const { return maTappedKeys; }

    GamePad& GetGamePad() { return mGamePad; }
    const GamePad& GetGamePad() const { return mGamePad; }
    // Lends the pad a back end (not owned; tests use a fake one); null goes back to
    // the platform's own.
    void SetGamepadBackend(PlatformGamepad* backend) { mGamePad.SetBackend(backend); }

private:
    static bool IsKeySet(const uint32_t* keys, uint32_t code) {
        return (keys[code >> 5] >> (code & 31u)) & 1u;
    }
    const VirtualButton* FindByName(const char* name) const;
    void UpdateBinding(VirtualButton& binding, float dt) const;

    int32_t mnWheel = 0; // raw units, 120 per notch; written through the wheel slot
    Math::Vector2 mMouseDelta;
    GamePad mGamePad;
    float mfVibrationDecayRate = 1.0f;
    uint32_t maCurrentKeys[kKeyWords] = {};
    uint32_t maPreviousKeys[kKeyWords] = {};
    uint32_t maTappedKeys[kKeyWords] = {};
    bool mbVibrationEnabled = true;
    BindingMap mBindings;
    KeyNameMap mKeyNames;
    bool mbWheelHooked = false;
};

} // namespace Quorvane
