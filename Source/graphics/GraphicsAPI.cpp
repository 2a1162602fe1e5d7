#include "graphics/GraphicsAPI.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

namespace Quorvane {

namespace {
GraphicsAPI* gpGraphicsAPI = nullptr;
} // namespace

GraphicsAPI* GraphicsAPI::GetInstance() { return gpGraphicsAPI; }

GraphicsAPI* GraphicsAPI::SetInstance(GraphicsAPI* api) {
    GraphicsAPI* previous = gpGraphicsAPI;
    gpGraphicsAPI = api;
    return previous;
}

void GraphicsAPI::QueryUniforms(uint32_t program, AutoArray<std::pair<OString, Gfx::eUniform_t>>& uniforms,
                                AutoArray<std::pair<OString, unsigned int>>& samplers) {
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    const GLint n = std::clamp(active, 0, kMaxReflectedUniforms);
    uniforms.clear();
    if (n == 0) return;
    std::vector<GLuint> indices(static_cast<size_t>(n));
    std::vector<GLint> types(static_cast<size_t>(n));
    for (GLint i = 0; i < n; ++i) indices[size_t(i)] = GLuint(i);
    glGetActiveUniformsiv(program, n, indices.data(), GL_UNIFORM_TYPE, types.data());
    uniforms.reserve(uint64_t(n));
    unsigned int unit = 0;
    for (GLint i = 0; i < n; ++i) {
        char name[256] = {};
        glGetActiveUniformName(program, GLuint(i), sizeof(name), nullptr, name);
        switch (types[size_t(i)]) {
        case GL_BOOL: uniforms.push_back({OString(name), Gfx::eUniform_Bool}); break;
        case GL_FLOAT: uniforms.push_back({OString(name), Gfx::eUniform_Float}); break;
        case GL_INT: uniforms.push_back({OString(name), Gfx::eUniform_Int}); break;
        case GL_UNSIGNED_INT: uniforms.push_back({OString(name), Gfx::eUniform_UInt}); break;
        case GL_FLOAT_VEC2: uniforms.push_back({OString(name), Gfx::eUniform_Vec2}); break;
        case GL_FLOAT_VEC3: uniforms.push_back({OString(name), Gfx::eUniform_Vec3}); break;
        case GL_FLOAT_VEC4: uniforms.push_back({OString(name), Gfx::eUniform_Vec4}); break;
        case GL_SAMPLER_2D:
            samplers.push_back({OString(name), unit});
            glProgramUniform1i(program, glGetUniformLocation(program, name), GLint(unit));
            ++unit;
            break;
        default: break;
        }
    }
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const float* values) {
    glProgramUniform1fv(program, location, count, values);
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const int32_t* values) {
    glProgramUniform1iv(program, location, count, values);
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector2* values) {
    static_assert(sizeof(Math::Vector2) == 2 * sizeof(float), "vec2 uploads read the floats in place");
    glProgramUniform2fv(program, location, count, reinterpret_cast<const GLfloat*>(values));
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector4* values) {
    static_assert(sizeof(Math::Vector4) == 4 * sizeof(float), "vec4 uploads read the floats in place");
    glProgramUniform4fv(program, location, count, reinterpret_cast<const GLfloat*>(values));
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Matrix4* values,
                                bool transpose) {
    static_assert(sizeof(Math::Matrix4) == 16 * sizeof(float), "matrix uploads read the floats in place");
    glProgramUniformMatrix4fv(program, location, count, transpose ? GL_TRUE : GL_FALSE,
                              reinterpret_cast<const GLfloat*>(values));
}

int32_t GraphicsAPI::GetUniformLocation(uint32_t program, const char* name) {
    return glGetUniformLocation(program, name);
}

} // namespace Quorvane
