// Windows virtual-key codes, the numbering the engine uses for every keyboard
// key and mouse button (the key state has one entry per code, 0 to 255).
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
#pragma once

#include <cstdint>

namespace Quorvane {

enum eVirtualKey : uint16_t {
    eVirtualKey_None = 0x00,
    eVirtualKey_LeftButton = 0x01,
    eVirtualKey_RightButton = 0x02,
    eVirtualKey_MiddleButton = 0x04,
    eVirtualKey_X1Button = 0x05,
    eVirtualKey_X2Button = 0x06,
    eVirtualKey_Backspace = 0x08,
    eVirtualKey_Tab = 0x09,
    eVirtualKey_Clear = 0x0C,
    eVirtualKey_Enter = 0x0D,
    eVirtualKey_Shift = 0x10,   // either Shift
    eVirtualKey_Control = 0x11, // either Ctrl
    eVirtualKey_Alt = 0x12,     // either Alt (VK_MENU)
    eVirtualKey_Pause = 0x13,
    eVirtualKey_CapsLock = 0x14,
    eVirtualKey_Escape = 0x1B,
    eVirtualKey_Space = 0x20,
    eVirtualKey_PageUp = 0x21,
    eVirtualKey_PageDown = 0x22,
    eVirtualKey_End = 0x23,
    eVirtualKey_Home = 0x24,
    eVirtualKey_Left = 0x25,
    eVirtualKey_Up = 0x26,
    eVirtualKey_Right = 0x27,
    eVirtualKey_Down = 0x28,
    eVirtualKey_Select = 0x29,
    eVirtualKey_Execute = 0x2B,
    eVirtualKey_PrintScreen = 0x2C,
    eVirtualKey_Insert = 0x2D,
    eVirtualKey_Delete = 0x2E,
    eVirtualKey_Help = 0x2F,
    eVirtualKey_0 = 0x30, // '0' to '9' follow
    eVirtualKey_A = 0x41, // 'A' to 'Z' follow
    eVirtualKey_LeftWindows = 0x5B,
    eVirtualKey_RightWindows = 0x5C,
    eVirtualKey_Applications = 0x5D,
    eVirtualKey_Sleep = 0x5F,
    eVirtualKey_Numpad0 = 0x60, // numpad 0 to 9 follow
    eVirtualKey_Multiply = 0x6A,
    eVirtualKey_Add = 0x6B,
    eVirtualKey_Separator = 0x6C,
    eVirtualKey_Subtract = 0x6D,
    eVirtualKey_Decimal = 0x6E,
    eVirtualKey_Divide = 0x6F,
    eVirtualKey_F1 = 0x70, // F1 to F24 follow
    eVirtualKey_F4 = 0x73,
    eVirtualKey_F10 = 0x79,
    eVirtualKey_F12 = 0x7B,
    eVirtualKey_F24 = 0x87,
    eVirtualKey_NumLock = 0x90,
    eVirtualKey_ScrollLock = 0x91,
    eVirtualKey_LeftShift = 0xA0,
    eVirtualKey_RightShift = 0xA1,
    eVirtualKey_LeftControl = 0xA2,
    eVirtualKey_RightControl = 0xA3,
    eVirtualKey_LeftAlt = 0xA4,
    eVirtualKey_RightAlt = 0xA5,
    eVirtualKey_VolumeMute = 0xAD,
    eVirtualKey_VolumeDown = 0xAE,
    eVirtualKey_VolumeUp = 0xAF,
    eVirtualKey_MediaNext = 0xB0,
    eVirtualKey_MediaPrevious = 0xB1,
    eVirtualKey_MediaStop = 0xB2,
    eVirtualKey_MediaPlayPause = 0xB3,
    eVirtualKey_Oem1 = 0xBA,      // ';' on a US layout
    eVirtualKey_OemPlus = 0xBB,   // '='
    eVirtualKey_OemComma = 0xBC,  // ','
    eVirtualKey_OemMinus = 0xBD,  // '-'
    eVirtualKey_OemPeriod = 0xBE, // '.'
    eVirtualKey_Oem2 = 0xBF,      // '/'
    eVirtualKey_Oem3 = 0xC0,      // '`'
    eVirtualKey_Oem4 = 0xDB,      // '['
    eVirtualKey_Oem5 = 0xDC,      // '\'
    eVirtualKey_Oem6 = 0xDD,      // ']'
    eVirtualKey_Oem7 = 0xDE,      // '''
    eVirtualKey_Oem102 = 0xE2,    // the extra key beside left Shift on ISO keyboards
};

} // namespace Quorvane
