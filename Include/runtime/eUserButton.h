// Slots for buttons the player would choose for themselves. The game has no
// remapping screen, so nothing assigns them; InputManager::MapUserButton accepts
// one and does nothing with it.
#pragma once

#include <cstdint>

enum eUserButton : uint16_t {
    USER_BUTTON_NONE = 0,
};
