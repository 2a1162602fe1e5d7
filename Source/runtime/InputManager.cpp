#include "runtime/InputManager.h"

#include "platform/Platform.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

InputManager::~InputManager() {
    if (mbWheelHooked && Platform::Get().GetEvents().GetWheelSlot() == &mnWheel)
        Platform::Get().GetEvents().SetWheelSlot(nullptr);
}

bool InputManager::Init() {
    Platform::Get().GetEvents().SetWheelSlot(&mnWheel);
    mbWheelHooked = true;
    return true;
}

void InputManager::LoadDefaults() { MapDefaultButtons(); }

void InputManager::MapDefaultButtons() {
    MapButton("Horizontal", KEYBOARD_RIGHT, KEYBOARD_LEFT, XBUTTON_DPAD_RIGHT, XBUTTON_DPAD_LEFT);
    MapButton("Vertical", KEYBOARD_UP, KEYBOARD_DOWN, XBUTTON_DPAD_UP, XBUTTON_DPAD_DOWN);
    MapButton("L Stick Horizontal", eBindingType_GamepadAxis, 0);
    MapButton("L Stick Vertical", eBindingType_GamepadAxis, 1);
    MapButton("Camera X", eBindingType_GamepadAxis, 2);
    MapButton("Camera Y", eBindingType_GamepadAxis, 3);
    MapButton("C_Roll", eBindingType_GamepadAxis, 4);
    MapButton("Right Trigger", eBindingType_GamepadAxis, 5);
    MapButton("ChangeSkill", KEYBOARD_Q, NONE, XBUTTON_LEFT_SHOULDER, NONE);
    MapButton("Attack", KEYBOARD_C, NONE, XBUTTON_X, NONE);
    MapButton("Jump", KEYBOARD_SPACEBAR, NONE, XBUTTON_A, NONE);
    MapButton("Skill Y", KEYBOARD_Z, NONE, XBUTTON_Y, NONE);
    MapButton("Skill B", KEYBOARD_X, NONE, XBUTTON_B, NONE);
    MapButton("Pause", KEYBOARD_ESCAPE, NONE, XBUTTON_START, NONE);
    MapButton("Select", KEYBOARD_ENTER, NONE, XBUTTON_A, NONE);
    MapButton("Back", KEYBOARD_ESCAPE, NONE, XBUTTON_B, NONE);
    MapButton("Roll", KEYBOARD_CTRL, NONE, XBUTTON_RIGHT_SHOULDER, NONE);
}

void InputManager::MapButton(const char* name, eButton positive, eButton negative,
                             eButton altPositive, eButton altNegative) {
    VirtualButton binding;
    binding.mName = OString(name);
    binding.mePositive = positive;
    binding.meNegative = negative;
    binding.meAltPositive = altPositive;
    binding.meAltNegative = altNegative;
    mBindings.insert_or_assign(binding.mName, binding);
}

void InputManager::MapButton(const char* name, int32_t type, int32_t axis) {
    VirtualButton binding;
    binding.mName = OString(name);
    binding.mPositiveDescription = OString("Desc");
    binding.mNegativeDescription = OString("Desc");
    binding.mnType = type;
    binding.mnAxis = axis;
    mBindings.insert_or_assign(binding.mName, binding);
}

void InputManager::MapButton(const VirtualButton& binding) {
    mBindings.insert_or_assign(binding.mName, binding);
}

const InputManager::VirtualButton* InputManager::FindBinding(const char* name) const {
    auto it = mBindings.find(OString(name));
    return it == mBindings.end() ? nullptr : &it->second;
}

void InputManager::LoadSettings(TextSerialiser& serial) {
    mBindings.clear();
    int32_t nCount = 0;
    serial >> nCount;
    for (int32_t i = 0; i < nCount; ++i) {
        // Records past the end of the block read as all-zero bindings of the empty
        // name, each replacing the one before: one such record says it all, and a
        // damaged count cannot keep the loop going.
        const bool bPastEnd = serial.IsEndOfValues();
        VirtualButton binding;
        binding.mfValue = 0.0f;
        uint16_t nPositive = 0, nNegative = 0, nAltPositive = 0, nAltNegative = 0;
        int32_t nSnap = 0, nInvert = 0;
        serial >> binding.mName >> binding.mPositiveDescription >> binding.mNegativeDescription;
        serial >> nPositive >> nNegative >> nAltPositive >> nAltNegative;
        serial >> binding.mfGravity >> binding.mfDead >> binding.mfSensitivity;
        serial >> binding.mnType >> binding.mnAxis >> nSnap >> nInvert;
        binding.mePositive = static_cast<eButton>(nPositive);
        binding.meNegative = static_cast<eButton>(nNegative);
        binding.meAltPositive = static_cast<eButton>(nAltPositive);
        binding.meAltNegative = static_cast<eButton>(nAltNegative);
        binding.mbSnap = nSnap != 0;
        binding.mbInvert = nInvert != 0;
        MapButton(binding);
        if (bPastEnd) break;
    }
}

void InputManager::SaveSettings(TextSerialiser& serial) {
    serial << int32_t(mBindings.size());
    for (const auto& [name, binding] : mBindings) {
        serial << binding.mName << binding.mPositiveDescription << binding.mNegativeDescription;
        serial << uint16_t(binding.mePositive) << uint16_t(binding.meNegative)
               << uint16_t(binding.meAltPositive) << uint16_t(binding.meAltNegative);
        serial << binding.mfGravity << binding.mfDead << binding.mfSensitivity;
        serial << binding.mnType << binding.mnAxis << int32_t(binding.mbSnap ? 1 : 0)
               << int32_t(binding.mbInvert ? 1 : 0);
    }
}

} // namespace Quorvane
