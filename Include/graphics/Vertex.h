// One vertex position (or normal) of a mesh buffer: three tightly packed floats,
// 12 bytes, as vertex attributes 0 and 1 read them.
#pragma once

namespace Gfx {

struct Vertex {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Vertex) == 12, "vertex buffers are tightly packed");

} // namespace Gfx
