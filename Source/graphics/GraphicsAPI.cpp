/*
 * Makes the window's OpenGL context, checks that it can do what the renderer needs, and carries
 * uniform values to the shader programs. CreateContext must succeed first, because the other GL
 * work here uses entry points that GLEW loads there. Uploads address a program by its id without
 * binding it, and pass through a value cache kept by the live ShaderProgram objects, so an
 * unchanged single value costs no GL call. The instance pointer is shared by the whole process and
 * owns nothing.
 */
#include "graphics/GraphicsAPI.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/ShaderProgram.h"
#include "platform/PlatformWindow.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane {

namespace {
GraphicsAPI* gpGraphicsAPI = nullptr;
} // namespace

GraphicsAPI* GraphicsAPI::GetInstance() { return gpGraphicsAPI; }

// Hands back the former instance so that a caller can restore it. Neither object is deleted here.
GraphicsAPI* GraphicsAPI::SetInstance(GraphicsAPI* api) {
    GraphicsAPI* previous = gpGraphicsAPI;
    gpGraphicsAPI = api;
    return previous;
}

// Keeps the reason, logs it and returns false, so that a failing step can end in a single return
// statement.
bool GraphicsAPI::Fail(const std::string& reason) {
    mStrFailure = reason;
    LoggerSystem::Log(eLogKind_Error, "GraphicsAPI: %s\n", reason.c_str());
    return false;
}

// Walks kVersions in order and keeps the first context that is good enough, so the table's order
// is the order of preference. The window is kept by pointer and has to outlive its use here.
// mpContext is filled only at the very end and stays null after any failure.
bool GraphicsAPI::CreateContext(PlatformWindow& window) {
    mpWindow = &window;
    mpContext = nullptr;
    mStrFailure.clear();
    std::string refused;
    bool made = false;
    for (const Version& version : kVersions) {
        if (!window.CreateGLContext(version.mnMajor, version.mnMinor, true)) {
            // Appended piece by piece: " " + text trips GCC's Release -Wrestrict (a false report).
            refused += ' ';
            refused += std::to_string(version.mnMajor) + "." + std::to_string(version.mnMinor);
            refused += " (" + window.GetGLError() + ")";
            continue;
        }
        // Drivers may grant another version or profile than asked: check.
        GLint major = 0;
        GLint minor = 0;
        GLint profile = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        // For a request of 4.5 a grant of 4.6 passes and one of 4.4 does not. The major number is
        // compared first, so 4.0 satisfies a request of 3.3.
        const bool enough = major > version.mnMajor || (major == version.mnMajor && minor >= version.mnMinor);
        const bool core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        // Profiles exist from OpenGL 3.2 on. A request for 3.1 is therefore not turned down for
        // lacking the core bit, while a 4.5 request granted as a compatibility context is.
        if (!enough || (!core && (version.mnMajor > 3 || version.mnMinor >= 2))) {
            refused += ' ';
            refused += std::to_string(version.mnMajor) + "." + std::to_string(version.mnMinor);
            refused += " (granted " + std::to_string(major) + "." + std::to_string(minor);
            refused += core ? " core)" : " compatibility)";
            window.DestroyGLContext();
            continue;
        }
        mnMajor = major;
        mnMinor = minor;
        mbCore = core;
        made = true;
        break;
    }
    if (!made) return Fail("no OpenGL context could be made; refused:" + refused);

    // Core contexts list their extensions in a way GLEW only reads with this set.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // On an EGL context GLEW finds no GLX display but still loads every entry point.
    const bool loaded = glCreateProgramPipelines != nullptr && glUseProgramStages != nullptr;
    if (glew != GLEW_OK && !(glew == GLEW_ERROR_NO_GLX_DISPLAY && loaded))
        return Fail(std::string("GLEW cannot load the entry points: ") +
                    reinterpret_cast<const char*>(glewGetErrorString(glew)));
    // glewInit may leave an error from its own probing behind.
    while (glGetError() != GL_NO_ERROR) {
    }

    const auto atLeast = [&](int32_t major, int32_t minor) {
        return mnMajor > major || (mnMajor == major && mnMinor >= minor);
    };
    std::string missing;
    // A feature counts when the version includes it or the extension offers it, and its function
    // pointer must have been loaded too, since calling a null one would crash. The gaps are
    // collected first, so that one message names them all.
    if (!((atLeast(4, 5) || GLEW_ARB_direct_state_access) && glCreateProgramPipelines))
        missing += " program pipelines (glCreateProgramPipelines)";
    if (!((atLeast(4, 3) || GLEW_ARB_multi_draw_indirect) && glMultiDrawArraysIndirect))
        missing += " indirect multi-draw";
    if (!((atLeast(4, 4) || GLEW_ARB_buffer_storage) && glBufferStorage)) missing += " buffer storage";
    if (!missing.empty())
        return Fail("OpenGL " + std::to_string(mnMajor) + "." + std::to_string(mnMinor) +
                    " lacks what the renderer needs:" + missing);

    // Vertical sync can be switched only where some interval can be set.
    if (!window.SetGLSwapInterval(0) && !window.SetGLSwapInterval(1)) mnCapabilityFlags &= ~kSwapControl;

    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Rows of 1- and 3-byte pixels are not padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    mpContext = window.GetGLContext();
    LoggerSystem::Log(eLogKind_System, "GraphicsAPI: OpenGL %d.%d %s on %s (%s)%s\n", mnMajor, mnMinor,
                      mbCore ? "core" : "compatibility", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      HasSwapControl() ? "" : ", no swap control");
    return true;
}

// Returns the interval that took effect, or -2 when none could be set. A request for -1 (adaptive
// sync) falls back to 1 and then to 0; a request for 1 falls back to 0 alone. A refused 0 has no
// fallback and gives -2.
int32_t GraphicsAPI::SetSwapInterval(int32_t interval) {
    if (!mpWindow || !HasSwapControl()) return -2;
    if (mpWindow->SetGLSwapInterval(interval)) return interval;
    if (interval == -1 && mpWindow->SetGLSwapInterval(1)) return 1;
    if (interval != 0 && mpWindow->SetGLSwapInterval(0)) return 0;
    return -2;
}

void GraphicsAPI::QueryUniforms(uint32_t program, AutoArray<std::pair<OString, Gfx::eUniform_t>>& uniforms,
                                AutoArray<std::pair<OString, unsigned int>>& samplers) {
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    // Bounds the driver's count, so uniforms beyond kMaxReflectedUniforms are not reported and a
    // negative count acts as 0.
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
            // Samplers get texture units in the order GL lists them, counted apart from the other
            // uniforms: a float, a sampler, a vec4 and a sampler give units 0 and 1. The unit is
            // written into the program at once, so the list and the program agree.
            samplers.push_back({OString(name), unit});
            glProgramUniform1i(program, glGetUniformLocation(program, name), GLint(unit));
            ++unit;
            break;
        // Matrices and the other types not named above end up in neither list.
        default: break;
        }
    }
}

namespace {

// Kinds of upload, told apart in the value caches.
enum eUploadKind : uint8_t {
    eUpload_Float = 1,
    eUpload_Int = 2,
    eUpload_Vec2 = 3,
    eUpload_Vec4 = 4,
    eUpload_Matrix = 5,
    eUpload_MatrixTransposed = 6,
};

// Whether an upload would change nothing: location -1 (GL ignores it), or the very
// value the program got there last. Programs of the shader system keep what they
// were last given; an upload of several elements only makes them forget.
template <typename T>
bool ChangesNothing(uint32_t program, int32_t location, int32_t count, uint8_t kind, const T* values) {
    if (location < 0) return true;
    ShaderProgram* owner = ShaderProgram::FindLive(program);
    // A program unknown to FindLive has no cache to compare with, so its upload goes through.
    if (!owner) return false;
    if (count != 1) {
        // An upload of 3 elements at location 5 drops what was remembered for them; otherwise a
        // later single upload could be skipped against an outdated value.
        owner->ForgetValues(location, count);
        return false;
    }
    return !owner->TakeValue(location, kind, values, sizeof(T));
}

} // namespace

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const float* values) {
    if (ChangesNothing(program, location, count, eUpload_Float, values)) return;
    glProgramUniform1fv(program, location, count, values);
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const int32_t* values) {
    if (ChangesNothing(program, location, count, eUpload_Int, values)) return;
    glProgramUniform1iv(program, location, count, values);
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector2* values) {
    // With a count of 2, GL reads four floats in a row, so padding inside the type would shift the
    // second vector.
    static_assert(sizeof(Math::Vector2) == 2 * sizeof(float), "vec2 uploads read the floats in place");
    if (ChangesNothing(program, location, count, eUpload_Vec2, values)) return;
    glProgramUniform2fv(program, location, count, reinterpret_cast<const GLfloat*>(values));
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector4* values) {
    static_assert(sizeof(Math::Vector4) == 4 * sizeof(float), "vec4 uploads read the floats in place");
    if (ChangesNothing(program, location, count, eUpload_Vec4, values)) return;
    glProgramUniform4fv(program, location, count, reinterpret_cast<const GLfloat*>(values));
}

void GraphicsAPI::UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Matrix4* values,
                                bool transpose) {
    static_assert(sizeof(Math::Matrix4) == 16 * sizeof(float), "matrix uploads read the floats in place");
    // The same 16 floats mean another matrix when transposed, so the two forms are separate kinds
    // and one is not mistaken for a repeat of the other.
    if (ChangesNothing(program, location, count, transpose ? eUpload_MatrixTransposed : eUpload_Matrix, values)) return;
    glProgramUniformMatrix4fv(program, location, count, transpose ? GL_TRUE : GL_FALSE,
                              reinterpret_cast<const GLfloat*>(values));
}

int32_t GraphicsAPI::GetUniformLocation(uint32_t program, const char* name) {
    // The shader system's programs are linked once: each name is asked of GL once.
    if (ShaderProgram* owner = ShaderProgram::FindLive(program)) return owner->FindLocation(name);
    return glGetUniformLocation(program, name);
}

} // namespace Quorvane
