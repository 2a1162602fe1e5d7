#include "platform/PlatformKeyboard.h"

#include "platform/PlatformKeyMap.h"
#include "platform/PlatformVirtualKey.h"

namespace Quorvane {

PlatformKeyboard::PlatformKeyboard() {
    maKeys.fill(false);
    maPressed.fill(false);
}

void PlatformKeyboard::SetKey(uint16_t virtualKey, bool down) {
    if (virtualKey == 0 || virtualKey > 0xFF) {
        return;
    }
    const uint16_t sided = PlatformKeyMap::ToSided(virtualKey);
    // Only a key that goes down counts as pressed: the repeats of a held key (and a
    // key-down applied again to one already down) are no new press.
    if (down && !maKeys[sided]) maPressed[sided] = true;
    maKeys[sided] = down;
    const uint16_t generic = PlatformKeyMap::ToGeneric(sided);
    if (generic != sided) {
        // The generic code stays down while either side is.
        const uint16_t left = PlatformKeyMap::ToSided(generic);
        const bool bGenericDown = maKeys[left] || maKeys[left + 1];
        if (bGenericDown && !maKeys[generic]) maPressed[generic] = true;
        maKeys[generic] = bGenericDown;
    }
}

void PlatformKeyboard::Apply(const PlatformEvent& event) {
    switch (event.meKind) {
    case PlatformEvent::eKind_KeyDown:
        SetKey(event.mnKey, true);
        break;
    case PlatformEvent::eKind_KeyUp:
        SetKey(event.mnKey, false);
        break;
    case PlatformEvent::eKind_MouseButtonDown:
        SetKey(event.mnKey, true);
        SetCursor(event.mnX, event.mnY);
        break;
    case PlatformEvent::eKind_MouseButtonUp:
        SetKey(event.mnKey, false);
        SetCursor(event.mnX, event.mnY);
        break;
    case PlatformEvent::eKind_MouseMotion:
        SetCursor(event.mnX, event.mnY);
        break;
    case PlatformEvent::eKind_FocusLost:
        // Key-ups are not seen while another window has the focus.
        ReleaseAll();
        break;
    default:
        break;
    }
}

bool PlatformKeyboard::IsDown(uint16_t virtualKey) const {
    return virtualKey <= 0xFF && maKeys[virtualKey];
}

void PlatformKeyboard::GetKeyboardState(uint8_t (&state)[256]) const {
    for (std::size_t i = 0; i < 256; ++i) {
        state[i] = maKeys[i] ? 0x80 : 0x00;
    }
}

void PlatformKeyboard::TakePressedKeys(uint8_t (&pressed)[256]) {
    for (std::size_t i = 0; i < 256; ++i) {
        pressed[i] = maPressed[i] ? 0x80 : 0x00;
    }
    maPressed.fill(false);
}

void PlatformKeyboard::ReleaseAll() {
    maKeys.fill(false);
    maPressed.fill(false);
}

void PlatformKeyboard::SetCursor(int32_t x, int32_t y) {
    mnCursorX = x;
    mnCursorY = y;
}

} // namespace Quorvane
