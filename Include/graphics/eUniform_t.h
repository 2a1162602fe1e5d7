// The uniform types a stage program's reflection keeps (ShaderProgram, Shader):
// the engine's own numbering, each read from one OpenGL uniform type.
#pragma once

#include <cstdint>

namespace Gfx {

enum eUniform_t : uint32_t {
    eUniform_Bool = 0,  // GL_BOOL
    eUniform_Float = 1, // GL_FLOAT
    eUniform_Int = 2,   // GL_INT
    eUniform_UInt = 3,  // GL_UNSIGNED_INT
    eUniform_Vec2 = 4,  // GL_FLOAT_VEC2
    eUniform_Vec3 = 6,  // GL_FLOAT_VEC3
    eUniform_Vec4 = 8,  // GL_FLOAT_VEC4
};

} // namespace Gfx
