#include "graphics/ShaderProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "foundation/ScratchStack.h"
#include "graphics/GraphicsAPI.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {

GLenum ShaderKind(int32_t stageType) {
    switch (stageType) {
    case ShaderProgram::kVertex: return GL_VERTEX_SHADER;
    case ShaderProgram::kFragment: return GL_FRAGMENT_SHADER;
    case ShaderProgram::kGeometry: return GL_GEOMETRY_SHADER;
    default: return 0;
    }
}

} // namespace

ShaderProgram::ShaderProgram(bool fromList) : mbList(fromList) {
    mnProgramID = glCreateProgram();
    glProgramParameteri(mnProgramID, GL_PROGRAM_SEPARABLE, GL_TRUE);
}

ShaderProgram::~ShaderProgram() {
    if (mnProgramID != 0) glDeleteProgram(mnProgramID);
    mnProgramID = 0;
}

bool ShaderProgram::LoadProgram(int32_t stageType, const char* path, const char* name) {
    mbLinked = false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: cannot open \"%s\"\n", path);
        return false;
    }
    const std::streamoff size = file.tellg();
    // The source and its terminating zero byte must fit the scratch block's free room.
    char* source = reinterpret_cast<char*>(ScratchStack::Begin());
    const uint64_t room = ScratchStack::FreeRoom();
    if (size < 0 || uint64_t(size) >= room) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" (%lld bytes) does not fit the %llu-byte scratch block\n",
                          path, static_cast<long long>(size), static_cast<unsigned long long>(room));
        return false;
    }
    file.seekg(0);
    file.read(source, size);
    if (file.gcount() != size) {
        LoggerSystem::Log(eLogKind_Error, "ShaderProgram: cannot read \"%s\"\n", path);
        return false;
    }
    source[size] = '\0';

    const GLenum kind = ShaderKind(stageType);
    GLuint shader = kind ? glCreateShader(kind) : 0;
    if (shader != 0) {
        const GLchar* sources[1] = {source};
        glShaderSource(shader, 1, sources, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            glGetShaderInfoLog(shader, GLsizei(std::min<uint64_t>(room, INT32_MAX)), nullptr, source);
            LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" does not compile:\n%s\n", path, source);
            glDeleteShader(shader);
            shader = 0;
        }
    }
    mnStageType = stageType;
    mName = OString(name);

    if (shader != 0) {
        glAttachShader(mnProgramID, shader);
        glLinkProgram(mnProgramID);
        GLint linked = GL_FALSE;
        glGetProgramiv(mnProgramID, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glGetProgramInfoLog(mnProgramID, GLsizei(std::min<uint64_t>(room, INT32_MAX)), nullptr, source);
            LoggerSystem::Log(eLogKind_Error, "ShaderProgram: \"%s\" does not link:\n%s\n", path, source);
        } else {
            mUniforms.clear();
            mSamplers.clear();
            GraphicsAPI::QueryUniforms(mnProgramID, mUniforms, mSamplers);
            mbLinked = true;
        }
        glDetachShader(mnProgramID, shader);
        glDeleteShader(shader);
    }
    return true;
}

} // namespace Quorvane
