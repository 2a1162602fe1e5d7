/*
 * Translates SDL keycodes, scancodes and mouse buttons into Windows-style virtual key codes, and
 * converts modifiers between their sided and generic forms. A key is looked up first by keycode,
 * which follows the user's layout, and then by scancode, which names the physical position, when
 * the keycode has no match. The result 0 means no known key, and PlatformEvents drops key events
 * that carry it. The functions hold no state; the two tables are constant and searched in order,
 * so the first match wins.
 */
#include "platform/PlatformKeyMap.h"

#include <SDL.h>

#include "platform/PlatformVirtualKey.h"

namespace Quorvane {

namespace {

// Pairs one SDL keycode with one virtual code. Several keycodes may share a code, as the three
// Enter keycodes do, so the table cannot be turned round to find a keycode.
struct KeyEntry {
    SDL_Keycode mnKeycode;
    uint16_t mnVirtualKey;
};

// Keys that are not letters or digits. Keypad Enter is Enter on Windows too.
constexpr KeyEntry kKeycodeTable[] = {
    {SDLK_BACKSPACE, eVirtualKey_Backspace},
    {SDLK_TAB, eVirtualKey_Tab},
    {SDLK_CLEAR, eVirtualKey_Clear},
    {SDLK_KP_CLEAR, eVirtualKey_Clear},
    {SDLK_RETURN, eVirtualKey_Enter},
    {SDLK_RETURN2, eVirtualKey_Enter},
    {SDLK_KP_ENTER, eVirtualKey_Enter},
    {SDLK_PAUSE, eVirtualKey_Pause},
    {SDLK_CAPSLOCK, eVirtualKey_CapsLock},
    {SDLK_ESCAPE, eVirtualKey_Escape},
    {SDLK_SPACE, eVirtualKey_Space},
    {SDLK_PAGEUP, eVirtualKey_PageUp},
    {SDLK_PAGEDOWN, eVirtualKey_PageDown},
    {SDLK_END, eVirtualKey_End},
    {SDLK_HOME, eVirtualKey_Home},
    {SDLK_LEFT, eVirtualKey_Left},
    {SDLK_UP, eVirtualKey_Up},
    {SDLK_RIGHT, eVirtualKey_Right},
    {SDLK_DOWN, eVirtualKey_Down},
    {SDLK_SELECT, eVirtualKey_Select},
    {SDLK_EXECUTE, eVirtualKey_Execute},
    {SDLK_PRINTSCREEN, eVirtualKey_PrintScreen},
    {SDLK_INSERT, eVirtualKey_Insert},
    {SDLK_DELETE, eVirtualKey_Delete},
    {SDLK_HELP, eVirtualKey_Help},
    {SDLK_LGUI, eVirtualKey_LeftWindows},
    {SDLK_RGUI, eVirtualKey_RightWindows},
    {SDLK_APPLICATION, eVirtualKey_Applications},
    {SDLK_SLEEP, eVirtualKey_Sleep},
    {SDLK_KP_0, eVirtualKey_Numpad0 + 0},
    {SDLK_KP_1, eVirtualKey_Numpad0 + 1},
    {SDLK_KP_2, eVirtualKey_Numpad0 + 2},
    {SDLK_KP_3, eVirtualKey_Numpad0 + 3},
    {SDLK_KP_4, eVirtualKey_Numpad0 + 4},
    {SDLK_KP_5, eVirtualKey_Numpad0 + 5},
    {SDLK_KP_6, eVirtualKey_Numpad0 + 6},
    {SDLK_KP_7, eVirtualKey_Numpad0 + 7},
    {SDLK_KP_8, eVirtualKey_Numpad0 + 8},
    {SDLK_KP_9, eVirtualKey_Numpad0 + 9},
    {SDLK_KP_MULTIPLY, eVirtualKey_Multiply},
    {SDLK_KP_PLUS, eVirtualKey_Add},
    {SDLK_SEPARATOR, eVirtualKey_Separator},
    {SDLK_KP_COMMA, eVirtualKey_Separator},
    {SDLK_KP_MINUS, eVirtualKey_Subtract},
    {SDLK_KP_PERIOD, eVirtualKey_Decimal},
    {SDLK_KP_DECIMAL, eVirtualKey_Decimal},
    {SDLK_KP_DIVIDE, eVirtualKey_Divide},
    {SDLK_F1, eVirtualKey_F1 + 0},
    {SDLK_F2, eVirtualKey_F1 + 1},
    {SDLK_F3, eVirtualKey_F1 + 2},
    {SDLK_F4, eVirtualKey_F1 + 3},
    {SDLK_F5, eVirtualKey_F1 + 4},
    {SDLK_F6, eVirtualKey_F1 + 5},
    {SDLK_F7, eVirtualKey_F1 + 6},
    {SDLK_F8, eVirtualKey_F1 + 7},
    {SDLK_F9, eVirtualKey_F1 + 8},
    {SDLK_F10, eVirtualKey_F1 + 9},
    {SDLK_F11, eVirtualKey_F1 + 10},
    {SDLK_F12, eVirtualKey_F1 + 11},
    {SDLK_F13, eVirtualKey_F1 + 12},
    {SDLK_F14, eVirtualKey_F1 + 13},
    {SDLK_F15, eVirtualKey_F1 + 14},
    {SDLK_F16, eVirtualKey_F1 + 15},
    {SDLK_F17, eVirtualKey_F1 + 16},
    {SDLK_F18, eVirtualKey_F1 + 17},
    {SDLK_F19, eVirtualKey_F1 + 18},
    {SDLK_F20, eVirtualKey_F1 + 19},
    {SDLK_F21, eVirtualKey_F1 + 20},
    {SDLK_F22, eVirtualKey_F1 + 21},
    {SDLK_F23, eVirtualKey_F1 + 22},
    {SDLK_F24, eVirtualKey_F1 + 23},
    {SDLK_NUMLOCKCLEAR, eVirtualKey_NumLock},
    {SDLK_SCROLLLOCK, eVirtualKey_ScrollLock},
    {SDLK_LSHIFT, eVirtualKey_LeftShift},
    {SDLK_RSHIFT, eVirtualKey_RightShift},
    {SDLK_LCTRL, eVirtualKey_LeftControl},
    {SDLK_RCTRL, eVirtualKey_RightControl},
    {SDLK_LALT, eVirtualKey_LeftAlt},
    {SDLK_RALT, eVirtualKey_RightAlt},
    {SDLK_MODE, eVirtualKey_RightAlt}, // AltGr on some X keymaps
    {SDLK_MUTE, eVirtualKey_VolumeMute},
    {SDLK_AUDIOMUTE, eVirtualKey_VolumeMute},
    {SDLK_VOLUMEDOWN, eVirtualKey_VolumeDown},
    {SDLK_VOLUMEUP, eVirtualKey_VolumeUp},
    {SDLK_AUDIONEXT, eVirtualKey_MediaNext},
    {SDLK_AUDIOPREV, eVirtualKey_MediaPrevious},
    {SDLK_AUDIOSTOP, eVirtualKey_MediaStop},
    {SDLK_AUDIOPLAY, eVirtualKey_MediaPlayPause},
    {SDLK_SEMICOLON, eVirtualKey_Oem1},
    {SDLK_EQUALS, eVirtualKey_OemPlus},
    {SDLK_PLUS, eVirtualKey_OemPlus},
    {SDLK_COMMA, eVirtualKey_OemComma},
    {SDLK_MINUS, eVirtualKey_OemMinus},
    {SDLK_PERIOD, eVirtualKey_OemPeriod},
    {SDLK_SLASH, eVirtualKey_Oem2},
    {SDLK_BACKQUOTE, eVirtualKey_Oem3},
    {SDLK_LEFTBRACKET, eVirtualKey_Oem4},
    {SDLK_BACKSLASH, eVirtualKey_Oem5},
    {SDLK_RIGHTBRACKET, eVirtualKey_Oem6},
    {SDLK_QUOTE, eVirtualKey_Oem7},
};

// The key's US-layout meaning, for keycodes a layout gives that Windows would
// still report by position (AZERTY's "&" on the 1 key, Cyrillic letters).
struct ScanEntry {
    SDL_Scancode mnScancode;
    uint16_t mnVirtualKey;
};
// Letters and digits are left out because FromScancode computes them. Oem102 has no keycode entry:
// the extra key beside left Shift on a German keyboard gives "<", which the keycode table lacks,
// so its position decides.
constexpr ScanEntry kScancodeTable[] = {
    {SDL_SCANCODE_SEMICOLON, eVirtualKey_Oem1},
    {SDL_SCANCODE_EQUALS, eVirtualKey_OemPlus},
    {SDL_SCANCODE_COMMA, eVirtualKey_OemComma},
    {SDL_SCANCODE_MINUS, eVirtualKey_OemMinus},
    {SDL_SCANCODE_PERIOD, eVirtualKey_OemPeriod},
    {SDL_SCANCODE_SLASH, eVirtualKey_Oem2},
    {SDL_SCANCODE_GRAVE, eVirtualKey_Oem3},
    {SDL_SCANCODE_LEFTBRACKET, eVirtualKey_Oem4},
    {SDL_SCANCODE_BACKSLASH, eVirtualKey_Oem5},
    {SDL_SCANCODE_RIGHTBRACKET, eVirtualKey_Oem6},
    {SDL_SCANCODE_APOSTROPHE, eVirtualKey_Oem7},
    {SDL_SCANCODE_NONUSBACKSLASH, eVirtualKey_Oem102},
    {SDL_SCANCODE_NONUSHASH, eVirtualKey_Oem5},
};

// Turns a physical position into the code a US layout would give it, or 0 when the position is not
// covered.
uint16_t FromScancode(int32_t scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<uint16_t>(eVirtualKey_A + (scancode - SDL_SCANCODE_A));
    }
    // SDL orders the number row 1 to 9 and then 0, so 0 needs its own test below. SDL_SCANCODE_3
    // gives '1' + 2, which is '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<uint16_t>('1' + (scancode - SDL_SCANCODE_1));
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    for (const ScanEntry& entry : kScancodeTable) {
        if (entry.mnScancode == scancode) {
            return entry.mnVirtualKey;
        }
    }
    return 0;
}

} // namespace

// Trying the keycode first keeps letters where the layout puts them: the AZERTY key at the US Q
// position sends SDLK_a and becomes A, not Q. The "&" on its 1 key matches no keycode test, so
// FromScancode returns '1'.
uint16_t PlatformKeyMap::FromSdlKey(int32_t keycode, int32_t scancode) {
    // SDL names letter keys by their lowercase character, so the offset from SDLK_a is moved to
    // the virtual range: SDLK_d becomes eVirtualKey_A + 3.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<uint16_t>(eVirtualKey_A + (keycode - SDLK_a));
    }
    if (keycode >= 'A' && keycode <= 'Z') {
        return static_cast<uint16_t>(keycode);
    }
    // Digit keycodes are the ASCII digits and pass through as they are. Keypad digits have
    // keycodes of their own and are found in the table.
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<uint16_t>(keycode);
    }
    for (const KeyEntry& entry : kKeycodeTable) {
        if (entry.mnKeycode == keycode) {
            return entry.mnVirtualKey;
        }
    }
    return FromScancode(scancode);
}

// SDL numbers the middle button 2 and the right one 3, while Windows codes put right before
// middle, so each button is matched by name. An unknown button gives 0, which PlatformKeyboard
// ignores as a key although it still takes the cursor position.
uint16_t PlatformKeyMap::FromSdlMouseButton(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return eVirtualKey_LeftButton;
    case SDL_BUTTON_RIGHT:
        return eVirtualKey_RightButton;
    case SDL_BUTTON_MIDDLE:
        return eVirtualKey_MiddleButton;
    case SDL_BUTTON_X1:
        return eVirtualKey_X1Button;
    case SDL_BUTTON_X2:
        return eVirtualKey_X2Button;
    default:
        return 0;
    }
}

// Other codes pass through unchanged, so PlatformKeyboard can recognise a modifier by the result
// differing from the input.
uint16_t PlatformKeyMap::ToGeneric(uint16_t virtualKey) {
    switch (virtualKey) {
    case eVirtualKey_LeftShift:
    case eVirtualKey_RightShift:
        return eVirtualKey_Shift;
    case eVirtualKey_LeftControl:
    case eVirtualKey_RightControl:
        return eVirtualKey_Control;
    case eVirtualKey_LeftAlt:
    case eVirtualKey_RightAlt:
        return eVirtualKey_Alt;
    default:
        return virtualKey;
    }
}

// A generic code carries no side, so left is chosen; right Shift sent through ToGeneric and then
// here comes back as left Shift. PlatformKeyboard uses this to find the left code and reads the
// right one at the next index.
uint16_t PlatformKeyMap::ToSided(uint16_t virtualKey) {
    switch (virtualKey) {
    case eVirtualKey_Shift:
        return eVirtualKey_LeftShift;
    case eVirtualKey_Control:
        return eVirtualKey_LeftControl;
    case eVirtualKey_Alt:
        return eVirtualKey_LeftAlt;
    default:
        return virtualKey;
    }
}

// Accepts the five codes FromSdlMouseButton can return besides 0; a button added there has to be
// added here too.
bool PlatformKeyMap::IsMouseButton(uint16_t virtualKey) {
    return virtualKey == eVirtualKey_LeftButton || virtualKey == eVirtualKey_RightButton ||
           virtualKey == eVirtualKey_MiddleButton || virtualKey == eVirtualKey_X1Button ||
           virtualKey == eVirtualKey_X2Button;
}

} // namespace Quorvane
