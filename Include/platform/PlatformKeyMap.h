// Translation from SDL's key and mouse-button numbering to Windows virtual-key
// codes. Pure functions, so the table is testable without a window; SDL values
// are passed as plain integers so this header does not need SDL.
#pragma once

#include <cstdint>

namespace Quorvane {

class PlatformKeyMap {
public:
    // keycode: an SDL_Keycode (SDL_Keysym::sym), scancode: an SDL_Scancode.
    // Letters, digits and punctuation follow the keycode, i.e. the keyboard layout;
    // when the keycode has no virtual key (a non-Latin layout, AZERTY's digit row)
    // the scancode's US-layout position decides. Shift, Ctrl and Alt give their
    // left/right codes (0xA0 to 0xA5). Returns 0 for keys with no virtual key.
    static uint16_t FromSdlKey(int32_t keycode, int32_t scancode = 0);

    // button: SDL_BUTTON_LEFT .. SDL_BUTTON_X2 (1..5). Returns 1 left, 2 right,
    // 4 middle, 5 X1, 6 X2; 0 for any other button.
    static uint16_t FromSdlMouseButton(uint8_t button);

    // The code Windows puts in a key message: a left/right modifier (0xA0 to 0xA5)
    // becomes its generic code (0x10, 0x11, 0x12); anything else is returned as is.
    static uint16_t ToGeneric(uint16_t virtualKey);

    // The inverse direction for injecting keys: the generic codes 0x10, 0x11 and
    // 0x12 become their left variants, as Windows does for synthetic input.
    static uint16_t ToSided(uint16_t virtualKey);

    static bool IsMouseButton(uint16_t virtualKey);
};

} // namespace Quorvane
