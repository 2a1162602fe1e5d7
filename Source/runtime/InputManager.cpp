/*
 * Turns keyboard, mouse and gamepad state into button queries and into named bindings that can be
 * kept in the settings. Each frame Update takes a key snapshot and moves the button-driven axis
 * values, and PostUpdate later makes that snapshot the previous one. Key edges compare the two
 * snapshots, so queries belong between Update and PostUpdate. One code space covers all buttons:
 * codes below kKeyCount index the key bits, and those from kFirstGamepadCode on go to the pad,
 * which tracks its own edges.
 */
#include "runtime/InputManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Platform.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"
#include "runtime/TextSerialiser.h"
#include "runtime/Window.h"

namespace Quorvane {

namespace {

// NaN (a value gone wrong, or a tuning value of 0 x infinity) must not stick to
// an axis for the rest of the run.
float ClampAxis(float value) {
    // std::clamp would hand NaN back, since each comparison with it is false.
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -1.0f, 1.0f);
}

// Passing a null text to %s in the log calls would be undefined behaviour.
const char* NameText(const OString& name) { return name.c_str() ? name.c_str() : ""; }

// A button code as read from the settings: anything outside 16 bits is no
// button; a 16-bit code that names no key or pad button is kept (so the file
// writes back the same) but can never be pressed, which is worth a line.
eButton CheckedCode(long long code, const OString& name, const char* path) {
    if (code < 0 || code > 0xFFFF) {
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: input binding \"%s\": button code %lld is out of range; no button\n", path,
                          NameText(name), code);
        return NONE;
    }
    const bool bKey = code < InputManager::kKeyCount;
    const bool bPad = code >= InputManager::kFirstGamepadCode && code < XBUTTON_LAST;
    if (!bKey && !bPad)
        LoggerSystem::Log(eLogKind_Warning,
                          "%s: input binding \"%s\": button code %lld names no key or pad button and "
                          "is never pressed\n",
                          path, NameText(name), code);
    return static_cast<eButton>(code);
}

// Only NaN is replaced; zero, negative and infinite values pass through as read.
float CheckedTuning(float value, float fallback, const char* what, const OString& name, const char* path) {
    if (!std::isnan(value))
        return value;
    LoggerSystem::Log(eLogKind_Warning, "%s: input binding \"%s\": %s is not a number; using %g\n", path,
                      NameText(name), what, static_cast<double>(fallback));
    return fallback;
}

} // namespace

InputManager::InputManager() {
// The # operator takes the text from the enumerator as spelled, so KEYBOARD_A is stored with the
// name "KEYBOARD_A". A button added to the enum needs its own entry here to have a name in this
// table.
#define QUORVANE_KEY_NAME(code) mKeyNames.emplace(code, OString(#code));
    QUORVANE_KEY_NAME(NONE)
    QUORVANE_KEY_NAME(KEYBOARD_A) QUORVANE_KEY_NAME(KEYBOARD_B) QUORVANE_KEY_NAME(KEYBOARD_C)
    QUORVANE_KEY_NAME(KEYBOARD_D) QUORVANE_KEY_NAME(KEYBOARD_E) QUORVANE_KEY_NAME(KEYBOARD_F)
    QUORVANE_KEY_NAME(KEYBOARD_G) QUORVANE_KEY_NAME(KEYBOARD_H) QUORVANE_KEY_NAME(KEYBOARD_I)
    QUORVANE_KEY_NAME(KEYBOARD_J) QUORVANE_KEY_NAME(KEYBOARD_K) QUORVANE_KEY_NAME(KEYBOARD_L)
    QUORVANE_KEY_NAME(KEYBOARD_M) QUORVANE_KEY_NAME(KEYBOARD_N) QUORVANE_KEY_NAME(KEYBOARD_O)
    QUORVANE_KEY_NAME(KEYBOARD_P) QUORVANE_KEY_NAME(KEYBOARD_Q) QUORVANE_KEY_NAME(KEYBOARD_R)
    QUORVANE_KEY_NAME(KEYBOARD_S) QUORVANE_KEY_NAME(KEYBOARD_T) QUORVANE_KEY_NAME(KEYBOARD_U)
    QUORVANE_KEY_NAME(KEYBOARD_V) QUORVANE_KEY_NAME(KEYBOARD_W) QUORVANE_KEY_NAME(KEYBOARD_X)
    QUORVANE_KEY_NAME(KEYBOARD_Y) QUORVANE_KEY_NAME(KEYBOARD_Z)
    QUORVANE_KEY_NAME(KEYBOARD_0) QUORVANE_KEY_NAME(KEYBOARD_1) QUORVANE_KEY_NAME(KEYBOARD_2)
    QUORVANE_KEY_NAME(KEYBOARD_3) QUORVANE_KEY_NAME(KEYBOARD_4) QUORVANE_KEY_NAME(KEYBOARD_5)
    QUORVANE_KEY_NAME(KEYBOARD_6) QUORVANE_KEY_NAME(KEYBOARD_7) QUORVANE_KEY_NAME(KEYBOARD_8)
    QUORVANE_KEY_NAME(KEYBOARD_9)
    QUORVANE_KEY_NAME(KEYBOARD_F1) QUORVANE_KEY_NAME(KEYBOARD_F2) QUORVANE_KEY_NAME(KEYBOARD_F3)
    QUORVANE_KEY_NAME(KEYBOARD_F4) QUORVANE_KEY_NAME(KEYBOARD_F5) QUORVANE_KEY_NAME(KEYBOARD_F6)
    QUORVANE_KEY_NAME(KEYBOARD_F7) QUORVANE_KEY_NAME(KEYBOARD_F8) QUORVANE_KEY_NAME(KEYBOARD_F9)
    QUORVANE_KEY_NAME(KEYBOARD_F10) QUORVANE_KEY_NAME(KEYBOARD_F11) QUORVANE_KEY_NAME(KEYBOARD_F12)
    QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_0) QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_1)
    QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_2) QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_3)
    QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_4) QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_5)
    QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_6) QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_7)
    QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_8) QUORVANE_KEY_NAME(KEYBOARD_NUMPAD_9)
    QUORVANE_KEY_NAME(KEYBOARD_OEM_1) QUORVANE_KEY_NAME(KEYBOARD_OEM_PLUS)
    QUORVANE_KEY_NAME(KEYBOARD_OEM_COMMA) QUORVANE_KEY_NAME(KEYBOARD_OEM_MINUS)
    QUORVANE_KEY_NAME(KEYBOARD_OEM_PERIOD)
    QUORVANE_KEY_NAME(KEYBOARD_BACKSPACE) QUORVANE_KEY_NAME(KEYBOARD_TAB) QUORVANE_KEY_NAME(KEYBOARD_ENTER)
    QUORVANE_KEY_NAME(KEYBOARD_SHIFT) QUORVANE_KEY_NAME(KEYBOARD_CTRL) QUORVANE_KEY_NAME(KEYBOARD_ALT)
    QUORVANE_KEY_NAME(KEYBOARD_ESCAPE)
    QUORVANE_KEY_NAME(KEYBOARD_LSHIFT) QUORVANE_KEY_NAME(KEYBOARD_RSHIFT) QUORVANE_KEY_NAME(KEYBOARD_LCTRL)
    QUORVANE_KEY_NAME(KEYBOARD_RCTRL) QUORVANE_KEY_NAME(KEYBOARD_LALT) QUORVANE_KEY_NAME(KEYBOARD_RALT)
    QUORVANE_KEY_NAME(KEYBOARD_SPACEBAR) QUORVANE_KEY_NAME(KEYBOARD_PAGEUP) QUORVANE_KEY_NAME(KEYBOARD_PAGEDOWN)
    QUORVANE_KEY_NAME(KEYBOARD_END) QUORVANE_KEY_NAME(KEYBOARD_HOME) QUORVANE_KEY_NAME(KEYBOARD_PRNTSRC)
    QUORVANE_KEY_NAME(KEYBOARD_INSERT) QUORVANE_KEY_NAME(KEYBOARD_DELETE)
    QUORVANE_KEY_NAME(KEYBOARD_LEFT) QUORVANE_KEY_NAME(KEYBOARD_UP) QUORVANE_KEY_NAME(KEYBOARD_RIGHT)
    QUORVANE_KEY_NAME(KEYBOARD_DOWN)
    QUORVANE_KEY_NAME(MOUSE_LEFT) QUORVANE_KEY_NAME(MOUSE_RIGHT) QUORVANE_KEY_NAME(MOUSE_MIDDLE)
    QUORVANE_KEY_NAME(MOUSE_X1) QUORVANE_KEY_NAME(MOUSE_X2)
    QUORVANE_KEY_NAME(XBUTTON_DPAD_UP) QUORVANE_KEY_NAME(XBUTTON_DPAD_DOWN) QUORVANE_KEY_NAME(XBUTTON_DPAD_LEFT)
    QUORVANE_KEY_NAME(XBUTTON_DPAD_RIGHT) QUORVANE_KEY_NAME(XBUTTON_START) QUORVANE_KEY_NAME(XBUTTON_BACK)
    QUORVANE_KEY_NAME(XBUTTON_LEFT_THUMB) QUORVANE_KEY_NAME(XBUTTON_RIGHT_THUMB)
    QUORVANE_KEY_NAME(XBUTTON_LEFT_SHOULDER) QUORVANE_KEY_NAME(XBUTTON_RIGHT_SHOULDER)
    QUORVANE_KEY_NAME(XBUTTON_A) QUORVANE_KEY_NAME(XBUTTON_B) QUORVANE_KEY_NAME(XBUTTON_X)
    QUORVANE_KEY_NAME(XBUTTON_Y) QUORVANE_KEY_NAME(XBUTTON_LAST)
#undef QUORVANE_KEY_NAME
}

InputManager::~InputManager() {
    // The slot points into this object, so it must be taken back before the object goes. The
    // comparison comes first because another manager may have hooked its own counter since, and
    // that one must stay.
    if (mbWheelHooked && Platform::Get().GetEvents().GetWheelSlot() == &mnWheel)
        Platform::Get().GetEvents().SetWheelSlot(nullptr);
}

bool InputManager::Init() {
    Platform::Get().GetEvents().SetWheelSlot(&mnWheel);
    mbWheelHooked = true;
    // The poll comes first because it sets the connected state, without which SetMotors does
    // nothing. The zero speeds then end a rumble still running from before.
    mGamePad.PollInputs();
    if (mGamePad.IsConnected())
        mGamePad.SetMotors(0, 0);
    return true;
}

void InputManager::Update(float dt) {
    ScopedTimer timer("Input System", "Update");
    // The pad is read before the bindings are updated, since UpdateBinding asks for pad buttons as
    // well as keys.
    mGamePad.PollInputs();

    uint8_t state[256];
    uint8_t pressed[256];
    PlatformKeyboard& keyboard = Platform::Get().GetKeyboard();
    keyboard.GetKeyboardState(state);
    keyboard.TakePressedKeys(pressed);
    std::fill(std::begin(maCurrentKeys), std::end(maCurrentKeys), 0u);
    std::fill(std::begin(maTappedKeys), std::end(maTappedKeys), 0u);
    for (uint32_t n = 0; n < kKeyCount; ++n) {
        // Thirty-two keys share a word: key 65 is bit 1 of word 2, since 65 >> 5 is 2 and 65 & 31
        // is 1.
        const uint32_t bit = 1u << (n & 31u);
        const bool bHeld = (state[n] & 0x80) != 0;
        // Down and up again since the last snapshot: the state alone would never
        // show it, and at a few frames a second most taps are that short.
        const bool bTapped = !bHeld && (pressed[n] & 0x80) != 0;
        // A tapped key counts as down for this one frame, so GetKeyDown is true now. Unless it is
        // pressed again, GetKeyUp follows in the next frame, once PostUpdate has moved the bit to
        // the previous snapshot.
        if (bHeld || bTapped)
            maCurrentKeys[n >> 5] |= bit;
        if (bTapped)
            maTappedKeys[n >> 5] |= bit;
    }

    for (auto& entry : mBindings) UpdateBinding(entry.second, dt);

    // Called even when vibration is off, so that the timer of a rumble keeps running down in the
    // meantime.
    mGamePad.AdvanceVibration(dt, mfVibrationDecayRate, mbVibrationEnabled);
}

// Moves the axis value toward the held side at a steady rate. At sensitivity 3 and a dt of 0.1 it
// goes 0.3, 0.6, 0.9 and then stops at 1. A key that has just gone down counts from its second
// frame, because GetKey wants it in both snapshots; a tap counts at once.
void InputManager::UpdateBinding(VirtualButton& binding, float dt) const {
    const bool bPositive = GetKey(binding.mePositive) || GetKey(binding.meAltPositive);
    const bool bNegative = GetKey(binding.meNegative) || GetKey(binding.meAltNegative);
    float value = binding.mfValue;
    // Both directions held cancel out (apart from the clamp at the ends).
    if (bPositive) {
        if (binding.mbSnap && value < 0.0f)
            value = 0.0f;
        value = ClampAxis(value + dt * binding.mfSensitivity);
    }
    if (bNegative) {
        // With snap, a change of direction starts from 0: at a step of 0.3 the opposite key takes
        // 0.8 to -0.3 rather than to 0.5.
        if (binding.mbSnap && value > 0.0f)
            value = 0.0f;
        value = ClampAxis(value - dt * binding.mfSensitivity);
    }
    if (!bPositive && !bNegative) {
        // The return to 0 stops at 0. Letting it cross would leave a value that
        // misses the dead band swinging from one side to the other for as long as
        // the keys stay up (0.1 and -0.2 for ever at a step of 0.3), and a long
        // frame would throw it far outside [-1, 1].
        if (-binding.mfDead <= value && value <= binding.mfDead) {
            value = 0.0f;
        } else if (value < 0.0f) {
            // With gravity 3 and a dt of 0.1, -0.5 becomes -0.2; the next step would reach 0.1 and
            // is held at 0.
            value += dt * binding.mfGravity;
            if (value > 0.0f)
                value = 0.0f;
        } else {
            value -= dt * binding.mfGravity;
            if (value < 0.0f)
                value = 0.0f;
        }
        // Turns a NaN, such as infinite gravity times a dt of 0, back into 0. It also bounds the
        // value when gravity is negative and pushes it away from 0.
        value = ClampAxis(value);
    }
    binding.mfValue = value;
}

// Call this once per frame, after the last query. From here until the next Update the current
// snapshot is empty, so a key still held would read as released.
void InputManager::PostUpdate() {
    std::copy(std::begin(maCurrentKeys), std::end(maCurrentKeys), maPreviousKeys);
    std::fill(std::begin(maCurrentKeys), std::end(maCurrentKeys), 0u);
    std::fill(std::begin(maTappedKeys), std::end(maTappedKeys), 0u);
    // Reset here and not in Update, so that wheel movement arriving before the next Update is kept
    // for that frame.
    mnWheel = 0;
}

// ---- physical buttons -------------------------------------------------------

bool InputManager::GetKey(eButton button) const {
    const uint32_t code = button;
    if (code == NONE)
        return false;
    // A key is held from its second frame on. Pressed in frame 1 and released in frame 4, it gives
    // GetKeyDown in 1, GetKey in 2 and 3, and GetKeyUp in 4. A tap makes both GetKey and
    // GetKeyDown true in its single frame.
    if (code < kKeyCount)
        return (IsKeySet(maPreviousKeys, code) && IsKeySet(maCurrentKeys, code)) || IsKeySet(maTappedKeys, code);
    // Codes between the key snapshot and the pad range name nothing.
    if (code < kFirstGamepadCode)
        return false;
    return mGamePad.IsButtonHeld(code - kFirstGamepadCode);
}

bool InputManager::GetKeyDown(eButton button) const {
    const uint32_t code = button;
    if (code == NONE)
        return false;
    if (code < kKeyCount)
        return !IsKeySet(maPreviousKeys, code) && IsKeySet(maCurrentKeys, code);
    if (code < kFirstGamepadCode)
        return false;
    return mGamePad.IsButtonDown(code - kFirstGamepadCode);
}

bool InputManager::GetKeyUp(eButton button) const {
    const uint32_t code = button;
    if (code == NONE)
        return false;
    if (code < kKeyCount)
        return IsKeySet(maPreviousKeys, code) && !IsKeySet(maCurrentKeys, code);
    if (code < kFirstGamepadCode)
        return false;
    return mGamePad.IsButtonUp(code - kFirstGamepadCode);
}

// ---- bindings ---------------------------------------------------------------

const InputManager::VirtualButton* InputManager::FindByName(const char* name) const {
    // The returned pointer goes stale when LoadSettings clears the bindings, so callers should
    // keep the name and not the pointer.
    if (!name)
        return nullptr;
    const auto it = mBindings.find(name);
    return it == mBindings.end() ? nullptr : &it->second;
}

const InputManager::VirtualButton* InputManager::FindBinding(const char* name) const { return FindByName(name); }

// Reads the buttons themselves, not the gradually moving value that GetAxis returns. An unknown or
// null name reads as not pressed.
bool InputManager::GetButton(const char* name, bool negative) const {
    const VirtualButton* binding = FindByName(name);
    if (!binding)
        return false;
    return negative ? GetKey(binding->meNegative) || GetKey(binding->meAltNegative)
                    : GetKey(binding->mePositive) || GetKey(binding->meAltPositive);
}

bool InputManager::GetButtonDown(const char* name, bool negative) const {
    const VirtualButton* binding = FindByName(name);
    if (!binding)
        return false;
    // Each button is judged alone: the alternative one going down while the first is held reports
    // down again.
    return negative ? GetKeyDown(binding->meNegative) || GetKeyDown(binding->meAltNegative)
                    : GetKeyDown(binding->mePositive) || GetKeyDown(binding->meAltPositive);
}

bool InputManager::GetButtonUp(const char* name, bool negative) const {
    const VirtualButton* binding = FindByName(name);
    if (!binding)
        return false;
    // Letting go of one button reports up even while the other is still held.
    return negative ? GetKeyUp(binding->meNegative) || GetKeyUp(binding->meAltNegative)
                    : GetKeyUp(binding->mePositive) || GetKeyUp(binding->meAltPositive);
}

float InputManager::GetAxis(const char* name) const {
    const VirtualButton* binding = FindByName(name);
    if (!binding)
        return 0.0f;
    // Type and axis can be any number found in the settings. An unknown axis reads 0, and a type
    // that is neither buttons nor mouse is read as a pad axis.
    switch (binding->mnType) {
    case eBindingType_Buttons:
        return binding->mfValue;
    case eBindingType_MouseAxis:
        switch (binding->mnAxis) {
        case 0: return mMouseDelta.x;
        case 1: return mMouseDelta.y;
        case 2: return GetMouseWheel();
        default: return 0.0f;
        }
    default:
        switch (binding->mnAxis) {
        case 0: return GetAnalogX(0);
        case 1: return GetAnalogY(0);
        case 2: return GetAnalogX(1);
        case 3: return GetAnalogY(1);
        case 4: return GetTriggers(0);
        case 5: return GetTriggers(1);
        default: return 0.0f;
        }
    }
}

void InputManager::MapButton(const char* name, eButton positive, eButton negative, eButton altPositive,
                             eButton altNegative) {
    // Starts from a fresh VirtualButton, so mapping a name again replaces the whole old binding,
    // including its tuning, descriptions and current value.
    VirtualButton binding;
    binding.mName = OString(name ? name : "");
    binding.mePositive = positive;
    binding.meNegative = negative;
    binding.meAltPositive = altPositive;
    binding.meAltNegative = altNegative;
    mBindings.insert_or_assign(binding.mName, binding);
}

void InputManager::MapButton(const char* name, int32_t type, int32_t axis) {
    VirtualButton binding;
    binding.mName = OString(name ? name : "");
    binding.mPositiveDescription = OString("Desc");
    binding.mNegativeDescription = OString("Desc");
    binding.mnType = type;
    binding.mnAxis = axis;
    mBindings.insert_or_assign(binding.mName, binding);
}

void InputManager::MapButton(const VirtualButton& binding) {
    mBindings.insert_or_assign(binding.mName, binding);
}

void InputManager::LoadDefaults() { MapDefaultButtons(); }

void InputManager::MapDefaultButtons() {
    // The first pair is the keyboard and the second the pad: the RIGHT buttons drive the value
    // toward +1, the LEFT ones toward -1. LoadSettings looks these names up for its fallback
    // values, so a renamed default no longer supplies them to settings saved under the former
    // name.
    MapButton("Horizontal", KEYBOARD_RIGHT, KEYBOARD_LEFT, XBUTTON_DPAD_RIGHT, XBUTTON_DPAD_LEFT);
    MapButton("Vertical", KEYBOARD_UP, KEYBOARD_DOWN, XBUTTON_DPAD_UP, XBUTTON_DPAD_DOWN);
    MapButton("L Stick Horizontal", eBindingType_GamepadAxis, 0);
    MapButton("L Stick Vertical", eBindingType_GamepadAxis, 1);
    // Axes 0 and 1 are the left stick, 2 and 3 the right stick, 4 and 5 the left and right
    // trigger, as GetAxis maps them.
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
    // One button can serve several bindings, as XBUTTON_A does for Jump and Select, because a
    // query does not use up the press.
    MapButton("Select", KEYBOARD_ENTER, NONE, XBUTTON_A, NONE);
    MapButton("Back", KEYBOARD_ESCAPE, NONE, XBUTTON_B, NONE);
    MapButton("Roll", KEYBOARD_CTRL, NONE, XBUTTON_RIGHT_SHOULDER, NONE);
}

// ---- settings block ---------------------------------------------------------

void InputManager::LoadSettings(TextSerialiser& serial) {
    const char* path = serial.GetPath().c_str();
    // A value of a binding that does not parse keeps that binding's default (when
    // the settings reader keeps bad values), so one typo cannot unbind a button.
    mBindings.clear();
    MapDefaultButtons();
    const BindingMap defaults = std::move(mBindings);
    // A map that has been moved from has unspecified content, so it is cleared again before use.
    // The defaults only supply fallback values from here on: one whose name is not in the settings
    // is gone after loading.
    mBindings.clear();

    int32_t nCount = 0;
    serial >> nCount;
    if (nCount < 0) {
        LoggerSystem::Log(eLogKind_Warning, "%s: input binding count %d is negative; no bindings\n", path,
                          nCount);
        nCount = 0;
    }
    for (int32_t i = 0; i < nCount; ++i) {
        // Records past the end of the block read as all-zero bindings of the empty
        // name, each replacing the one before: one such record says it all, and a
        // damaged count cannot keep the loop going.
        const bool bPastEnd = serial.IsEndOfValues();
        OString name, positiveDescription, negativeDescription;
        serial >> name >> positiveDescription >> negativeDescription;
        const auto found = defaults.find(name);
        VirtualButton binding = found != defaults.end() ? found->second : VirtualButton{};
        binding.mName = name;
        binding.mPositiveDescription = positiveDescription;
        binding.mNegativeDescription = negativeDescription;
        // Read wider than the 16 bits of a code: 70000 cut to 16 bits would come out as 4464, and
        // CheckedCode could not tell that it was out of range.
        long long aCodes[4] = {binding.mePositive, binding.meNegative, binding.meAltPositive, binding.meAltNegative};
        int32_t nSnap = binding.mbSnap ? 1 : 0, nInvert = binding.mbInvert ? 1 : 0;
        serial >> aCodes[0] >> aCodes[1] >> aCodes[2] >> aCodes[3];
        serial >> binding.mfGravity >> binding.mfDead >> binding.mfSensitivity;
        serial >> binding.mnType >> binding.mnAxis >> nSnap >> nInvert;
        binding.mePositive = CheckedCode(aCodes[0], binding.mName, path);
        binding.meNegative = CheckedCode(aCodes[1], binding.mName, path);
        binding.meAltPositive = CheckedCode(aCodes[2], binding.mName, path);
        binding.meAltNegative = CheckedCode(aCodes[3], binding.mName, path);
        binding.mfGravity = CheckedTuning(binding.mfGravity, 3.0f, "gravity", binding.mName, path);
        binding.mfDead = CheckedTuning(binding.mfDead, 0.01f, "dead band", binding.mName, path);
        binding.mfSensitivity = CheckedTuning(binding.mfSensitivity, 3.0f, "sensitivity", binding.mName, path);
        // The axis position is not part of the settings, so a loaded binding starts at rest.
        binding.mfValue = 0.0f;
        binding.mbSnap = nSnap != 0;
        binding.mbInvert = nInvert != 0;
        MapButton(binding);
        // Tested after the mapping, so the first record past the end is still stored before the
        // loop stops.
        if (bPastEnd)
            break;
    }
}

// Writes the count and then each binding in the order in which LoadSettings reads it. The values
// carry no names, so a field added or moved here needs the same change there.
void InputManager::SaveSettings(TextSerialiser& serial) {
    serial << static_cast<int32_t>(mBindings.size());
    for (const auto& entry : mBindings) {
        const VirtualButton& binding = entry.second;
        serial << binding.mName << binding.mPositiveDescription << binding.mNegativeDescription;
        serial << static_cast<uint16_t>(binding.mePositive) << static_cast<uint16_t>(binding.meNegative)
               << static_cast<uint16_t>(binding.meAltPositive) << static_cast<uint16_t>(binding.meAltNegative);
        serial << binding.mfGravity << binding.mfDead << binding.mfSensitivity;
        serial << binding.mnType << binding.mnAxis << static_cast<int32_t>(binding.mbSnap ? 1 : 0)
               << static_cast<int32_t>(binding.mbInvert ? 1 : 0);
    }
}

// ---- mouse ------------------------------------------------------------------

Math::Vector2 InputManager::GetMousePosition() const {
    const PlatformKeyboard& keyboard = Platform::Get().GetKeyboard();
    return Math::Vector2(static_cast<float>(keyboard.GetCursorX()), static_cast<float>(keyboard.GetCursorY()));
}

Math::Vector2 InputManager::GetMousePosition(const Window& /*window*/) const {
    // The platform reports the cursor in the client pixels of the window that has
    // it, and the game has the one window.
    return GetMousePosition();
}

// ---- gamepad ----------------------------------------------------------------

float InputManager::GetAnalogX(int stick) const {
    // Any stick other than 0 means the right one. The value is the normalised push beyond the dead
    // zone times its direction, so a full diagonal push reads about 0.71 on each axis, not 1.
    return mGamePad.GetStickValue(stick == 0 ? GamePad::eStickAxis_LeftX : GamePad::eStickAxis_RightX);
}

float InputManager::GetAnalogY(int stick) const {
    return mGamePad.GetStickValue(stick == 0 ? GamePad::eStickAxis_LeftY : GamePad::eStickAxis_RightY);
}

float InputManager::GetTriggers(int side) const {
    // PollInputs has already set a trigger below the threshold to 0. The rest is scaled from
    // 0..255 to 0..1, so 51 reads 0.2.
    const uint8_t value = side == 0 ? mGamePad.GetLeftTrigger() : mGamePad.GetRightTrigger();
    return static_cast<float>(value) / 255.0f;
}

// Sets the speeds at once, whatever ToggleVibrate was given. With vibration on, the next Update
// writes the motors again, so these speeds last only until then.
void InputManager::SetVibrate(uint16_t left, uint16_t right) const { mGamePad.SetMotors(left, right); }

// Silences the motors without ending a rumble begun by InvokeVibration, whose timer runs on.
void InputManager::StopVibrate() const { mGamePad.SetMotors(0, 0); }

// The motors start with the next Update. The rate scales time: with duration 2 and decayRate 4 the
// rumble fades out in half a second. StartVibration keeps the longest duration asked for so far,
// so a later call with duration 1 still starts from 2.
void InputManager::InvokeVibration(float strength, float decayRate, float duration, float balance) {
    mfVibrationDecayRate = decayRate;
    mGamePad.StartVibration(strength, duration, balance);
}

void InputManager::ToggleVibrate(bool on) {
    // Once vibration is off, AdvanceVibration no longer writes the motors, and they would keep
    // their last speed if they were not stopped here.
    if (mbVibrationEnabled && !on)
        StopVibrate();
    mbVibrationEnabled = on;
}

} // namespace Quorvane
