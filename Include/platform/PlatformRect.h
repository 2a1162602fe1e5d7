// A rectangle in screen or client pixels (x right, y down), used for window
// placement, the screen bounds and the work area.
#pragma once

#include <cstdint>

namespace Quorvane {

struct PlatformRect {
    int32_t mnX = 0;      // pixels
    int32_t mnY = 0;      // pixels
    int32_t mnWidth = 0;  // pixels
    int32_t mnHeight = 0; // pixels

    bool operator==(const PlatformRect&) const = default;
};

} // namespace Quorvane
