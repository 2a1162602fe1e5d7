// Where one character's glyph lies in its font's atlas and how it sits on the
// line: the record the text layout works from, stored seven values a line in the
// font's metrics file, in this order.
#pragma once

#include <cstdint>

namespace Quorvane {

struct CharSpace {
    uint32_t x = 0;       // left edge of the glyph bitmap in the atlas, pixels
    uint32_t y = 0;       // top edge in the atlas (rows from the top), pixels
    uint32_t width = 0;   // bitmap width, pixels
    uint32_t height = 0;  // bitmap rows, pixels
    int32_t bearingX = 0; // pen position to the bitmap's left edge, pixels
    int32_t bearingY = 0; // baseline to the bitmap's top edge, upwards, pixels
    uint32_t advance = 0; // pen advance, whole pixels
};

} // namespace Quorvane
