/*
 * Pins the translation from SDL's keys and mouse buttons to Windows virtual-key codes, which the
 * rest of the input code can then use on any platform. FromSdlKey is given both the keycode, which
 * follows the keyboard layout, and the scancode, which follows the position, and the tests settle
 * which one wins. Mouse buttons share the same number range through FromSdlMouseButton. ToGeneric
 * and ToSided then move between left or right modifiers and their common codes. The calls are all
 * static and need no SDL start-up or platform object.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/PlatformKeyMap.h"
#include "platform/PlatformVirtualKey.h"

using namespace Quorvane;

namespace {

// One key as SDL reports it on a US layout, where keycode and scancode agree, with the virtual-key
// code it should give. Keys on which the two disagree have a test of their own.
struct KeyCase {
    SDL_Keycode mnKeycode;
    SDL_Scancode mnScancode;
    uint16_t mnExpected;
};

} // namespace

TEST(PlatformKeyMap, TranslatesSdlKeysToVirtualKeys) {
    // SDL letters are lower case while virtual keys use the capitals, so SDLK_a, 97, becomes 0x41,
    // 65. Runs are spot-checked: F24 is 0x70 + 23 = 0x87, and keypad 5 is 96 + 5 = 101. Return and
    // keypad Enter both give 13, so they can't be told apart afterwards, while left and right
    // modifiers keep separate codes.
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},
        {SDLK_z, SDL_SCANCODE_Z, 0x5A},
        {SDLK_q, SDL_SCANCODE_Q, 0x51},
        {SDLK_c, SDL_SCANCODE_C, 0x43},
        {SDLK_0, SDL_SCANCODE_0, 0x30},
        {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {SDLK_F2, SDL_SCANCODE_F2, 0x71},
        {SDLK_F4, SDL_SCANCODE_F4, 0x73},
        {SDLK_F10, SDL_SCANCODE_F10, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_F24, SDL_SCANCODE_F24, 0x87},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 44},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0xA0},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0xA1},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0xA2},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0xA3},
        {SDLK_LALT, SDL_SCANCODE_LALT, 0xA4},
        {SDLK_RALT, SDL_SCANCODE_RALT, 0xA5},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
        {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0x91},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0x13},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, 0x5B},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0xC0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0xDC},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0xDE},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(PlatformKeyMap::FromSdlKey(c.mnKeycode, c.mnScancode), c.mnExpected)
            << "SDL key " << SDL_GetKeyName(c.mnKeycode);
    }
}

// A keycode that is a Latin letter decides. When the keycode is some other character, the scancode
// does.
TEST(PlatformKeyMap, LettersFollowTheLayoutNotThePosition) {
    // AZERTY: the key in QWERTY's Q position types 'a'; Windows reports VK 'A' for it.
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(SDLK_a, SDL_SCANCODE_Q), 'A');
    // Same rule for the key in QWERTY's W position. Going by the scancode would give 'W'.
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(SDLK_z, SDL_SCANCODE_W), 'Z');
    // The AZERTY digit row types '&', 'é', ... but Windows still reports VK '1', '2'.
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(SDLK_AMPERSAND, SDL_SCANCODE_1), '1');
    // The character lies outside ASCII and has no virtual key of its own, so the scancode supplies
    // the digit.
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(0xE9 /* é */, SDL_SCANCODE_2), '2');
    // A Cyrillic layout gives non-Latin keycodes: the position decides.
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(0x0444 /* ф */, SDL_SCANCODE_A), 'A');
}

// Zero means no virtual key. The second case has a keycode that matches nothing and no position to
// fall back on.
TEST(PlatformKeyMap, UnknownKeysGiveZero) {
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(PlatformKeyMap::FromSdlKey(0x12345, SDL_SCANCODE_UNKNOWN), 0);
}

TEST(PlatformKeyMap, MouseButtonsUseWindowsCodes) {
    // The numbering differs: SDL counts left, middle, right as 1, 2, 3, while Windows has left 1,
    // right 2, middle 4. Passing the SDL number through would swap middle and right. Buttons
    // outside SDL's 1 to 5 give 0.
    const std::pair<uint8_t, uint16_t> cases[] = {
        {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4},
        {SDL_BUTTON_X1, 5},   {SDL_BUTTON_X2, 6},    {0, 0},
        {6, 0},
    };
    for (const auto& [button, expected] : cases) {
        EXPECT_EQ(PlatformKeyMap::FromSdlMouseButton(button), expected) << "button " << int(button);
    }
    for (uint16_t code : {1, 2, 4, 5, 6}) {
        EXPECT_TRUE(PlatformKeyMap::IsMouseButton(code));
    }
    // Code 3 sits among the mouse codes but is not a button, so a plain range test from 1 to 6
    // would be wrong.
    for (uint16_t code : {0, 3, 7, 0x41}) {
        EXPECT_FALSE(PlatformKeyMap::IsMouseButton(code));
    }
}

TEST(PlatformKeyMap, SidedModifiersHaveGenericCodesAndBack) {
    // The last two pairs are an ordinary letter and a function key, which must pass through
    // unchanged.
    const std::pair<uint16_t, uint16_t> generic[] = {
        {0xA0, 0x10}, {0xA1, 0x10}, {0xA2, 0x11}, {0xA3, 0x11}, {0xA4, 0x12}, {0xA5, 0x12}, {0x41, 0x41}, {0x73, 0x73},
    };
    for (const auto& [sided, expected] : generic) {
        EXPECT_EQ(PlatformKeyMap::ToGeneric(sided), expected);
    }
    // A generic code does not say which side was pressed, so ToSided picks the left one. The round
    // trip loses the side: 0xA1 becomes 0x10 and comes back as 0xA0. A code that already has a
    // side is kept.
    EXPECT_EQ(PlatformKeyMap::ToSided(0x10), 0xA0);
    EXPECT_EQ(PlatformKeyMap::ToSided(0x11), 0xA2);
    EXPECT_EQ(PlatformKeyMap::ToSided(0x12), 0xA4);
    EXPECT_EQ(PlatformKeyMap::ToSided(0xA5), 0xA5);
    EXPECT_EQ(PlatformKeyMap::ToSided(0x41), 0x41);
}
