// The one record of the OpenGL context: the context made on the game window, what
// it offers, and the thin uniform reflection and upload calls of the GL layer.
// GraphicsSystem::PreInit allocates it from the memory pool, installs it with
// SetInstance and calls CreateContext before anything else touches OpenGL; the
// context then stays current on the engine thread until the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "graphics/eUniform_t.h"

namespace Quorvane {

class PlatformWindow;

class GraphicsAPI {
public:
    // Capability bit: the swap interval can be set (vertical sync can be switched).
    static constexpr uint32_t kSwapControl = 0x10;
    // At most this many active uniforms of a program are reflected.
    static constexpr int32_t kMaxReflectedUniforms = 100;

    struct Version {
        int32_t mnMajor;
        int32_t mnMinor;
    };
    // Tried from the first down; llvmpipe's highest is 4.5.
    static constexpr Version kVersions[] = {{4, 6}, {4, 5}, {4, 4}, {4, 1}, {3, 2}, {3, 1}};

    // The installed record (null before GraphicsSystem::PreInit made it).
    static GraphicsAPI* GetInstance();
    // Installs a record (not owned); returns the one before.
    static GraphicsAPI* SetInstance(GraphicsAPI* api);

    // Makes a core-profile context on the window (the highest version of kVersions
    // the driver grants), loads the GL entry points, probes the swap interval and
    // sets the fixed state: blending (source alpha, one minus source alpha), depth
    // test, line smoothing, unpack alignment 1. False, with the reason logged and
    // kept (GetFailureReason), when no context can be made or it lacks program
    // pipelines, indirect multi-draw or buffer storage.
    bool CreateContext(PlatformWindow& window);

    // Sets the swap interval: -1 adaptive, 1 vertical sync, 0 off. -1 falls back to
    // 1, 1 to 0. Returns the interval that took, or -2 when none did (no swap
    // control).
    int32_t SetSwapInterval(int32_t interval);

    // The window's GL context, null before CreateContext succeeded.
    void* GetContext() const { return mpContext; }
    uint32_t GetCapabilityFlags() const { return mnCapabilityFlags; }
    bool HasSwapControl() const { return (mnCapabilityFlags & kSwapControl) != 0; }
    int32_t GetMajorVersion() const { return mnMajor; }
    int32_t GetMinorVersion() const { return mnMinor; }
    bool IsCoreProfile() const { return mbCore; }
    const std::string& GetFailureReason() const { return mStrFailure; }

    // Reflection of one linked program: its first 100 active uniforms; types of the
    // eUniform_t table go to `uniforms` (cleared first), 2D samplers to `samplers`
    // with units 0, 1, ... in order, each sampler set to its unit at once.
    static void QueryUniforms(uint32_t program, AutoArray<std::pair<OString, Gfx::eUniform_t>>& uniforms,
                              AutoArray<std::pair<OString, unsigned int>>& samplers);

    // glProgramUniform* on one program; location -1 is ignored by GL.
    static void UploadUniform(uint32_t program, int32_t location, int32_t count, const float* values);
    static void UploadUniform(uint32_t program, int32_t location, int32_t count, const int32_t* values);
    static void UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector2* values);
    static void UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Vector4* values);
    static void UploadUniform(uint32_t program, int32_t location, int32_t count, const Math::Matrix4* values,
                              bool transpose);
    // The location of a uniform in one program (-1 when it has none).
    static int32_t GetUniformLocation(uint32_t program, const char* name);

private:
    bool Fail(const std::string& reason);

    void* mpContext = nullptr;
    uint32_t mnCapabilityFlags = 0xFFFFFFFFu;
    int32_t mnMajor = 0;
    int32_t mnMinor = 0;
    bool mbCore = false;
    PlatformWindow* mpWindow = nullptr;
    std::string mStrFailure;
};

} // namespace Quorvane
