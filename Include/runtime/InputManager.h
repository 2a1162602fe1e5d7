// Engine system 1: turns keyboard, mouse and gamepad into named virtual buttons and
// axes for the game. EngineCore owns it. For now it keeps the bindings (from its
// settings block or the built-in defaults) and the mouse wheel of the frame; the
// per-frame key snapshot and gamepad come later.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "foundation/OString.h"
#include "runtime/Systems.h"
#include "runtime/eButton.h"

namespace Quorvane {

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
        float mfValue = 0.0f;
        float mfGravity = 3.0f;      // per second, the return to 0
        float mfDead = 0.01f;        // half-width of the band snapped to 0
        float mfSensitivity = 3.0f;  // per second, the move towards +1 or -1
        bool mbSnap = false;
        bool mbInvert = false;
        int32_t mnType = eBindingType_Buttons;
        // Mouse: 0 delta x, 1 delta y, 2 wheel. Gamepad: 0-3 stick axes, 4-5 triggers.
        int32_t mnAxis = 0;
    };

    // Bindings are ordered by the bytes of their names.
    struct NameOrder {
        bool operator()(const OString& a, const OString& b) const {
            const char* pa = a.c_str();
            const char* pb = b.c_str();
            return std::strcmp(pa ? pa : "", pb ? pb : "") < 0;
        }
    };
    using BindingMap = std::map<OString, VirtualButton, NameOrder>;

    InputManager() = default;
    ~InputManager() override;

    // Hooks the wheel slot, so the window's pump delivers the wheel here.
    bool Init() override;
    void Update(float) override {}
    // The wheel of this frame is over.
    void PostUpdate() override { mnWheel = 0; }
    void Shutdown() override {}
    // Maps the default buttons (without removing other bindings).
    void LoadDefaults() override;
    // Removes every binding, then reads the count and each binding's 14 values.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // Replaces any binding of that name; buttons form.
    void MapButton(const char* name, eButton positive, eButton negative, eButton altPositive,
                   eButton altNegative);
    // Axis form: no buttons, the device read directly.
    void MapButton(const char* name, int32_t type, int32_t axis);
    // Overwrites the binding of the same name, or inserts a copy.
    void MapButton(const VirtualButton& binding);
    void MapDefaultButtons();

    const BindingMap& GetBindings() const { return mBindings; }
    // Null when no binding has that name.
    const VirtualButton* FindBinding(const char* name) const;
    // Notches of the wheel this frame (raw units / 120).
    float GetMouseWheel() const { return static_cast<float>(mnWheel) * (1.0f / 120.0f); }

private:
    int32_t mnWheel = 0; // raw units, 120 per notch
    BindingMap mBindings;
    bool mbWheelHooked = false;
};

} // namespace Quorvane
