// System messages that the window layer queues for the engine (values as the
// platform's window procedure numbers them).
#pragma once

#include <cstdint>

namespace Quorvane {

enum eSysMessage : uint32_t {
    eSysMessage_FocusGained = 0,
    eSysMessage_FocusLost = 1,
    eSysMessage_Activated = 4,
    eSysMessage_SysKeyReleased = 5, // parameter: the Windows virtual-key code
    eSysMessage_Close = 6,
};

} // namespace Quorvane
