// One texture coordinate of a mesh buffer: two tightly packed floats, 8 bytes, as
// vertex attribute 2 reads them. v = 0 is the top row of a texture's pixels.
#pragma once

namespace Gfx {

struct UV {
    float u;
    float v;
};
static_assert(sizeof(UV) == 8, "texture-coordinate buffers are tightly packed");

} // namespace Gfx
