// One compiled and linked separable stage program (vertex, fragment or geometry)
// with the uniforms and 2D samplers its reflection found. Held in the shader
// system's pool until shutdown; any number of shaders may attach it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "graphics/eUniform_t.h"

namespace Quorvane {

class ShaderProgram {
public:
    // Stage types: the OpenGL stage bits, passed unchanged to glUseProgramStages.
    static constexpr int32_t kVertex = 1;   // GL_VERTEX_SHADER_BIT
    static constexpr int32_t kFragment = 2; // GL_FRAGMENT_SHADER_BIT
    static constexpr int32_t kGeometry = 4; // GL_GEOMETRY_SHADER_BIT

    using SamplerList = AutoArray<std::pair<OString, unsigned int>>;
    using UniformList = AutoArray<std::pair<OString, Gfx::eUniform_t>>;

    // Creates the separable GL program object.
    ShaderProgram(bool fromList);
    // Deletes it.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles the stage source at the path and links it. False only when the file
    // cannot be read or does not fit the scratch block; a source that fails to
    // compile or link leaves the program unlinked with empty tables (logged with the
    // file and the GL log) and still gives true.
    bool LoadProgram(int32_t stageType, const char* path, const char* name);

    const OString& GetName() const { return mName; }
    uint32_t GetProgramID() const { return mnProgramID; }
    int32_t GetStageType() const { return mnStageType; }
    bool IsLinked() const { return mbLinked; }
    bool IsFromList() const { return mbList; }
    const SamplerList& GetSamplers() const { return mSamplers; }
    const UniformList& GetUniforms() const { return mUniforms; }

    // The live program of a GL program name; null when there is none, or when live
    // programs of two contexts share the name (their caches are then left unused).
    static ShaderProgram* FindLive(uint32_t programID);
    // The uniform's location, asked of GL once per name after linking: a program is
    // never relinked.
    int32_t FindLocation(const char* name);
    // Records a value uploaded at a location (one element; kind tells the GL call
    // apart) and says whether it differs from the one uploaded there before: an
    // upload of the same value again would change nothing.
    bool TakeValue(int32_t location, uint8_t kind, const void* bytes, uint32_t size);
    // Forgets the values of `count` locations from `location` (an upload the caches
    // do not follow).
    void ForgetValues(int32_t location, int32_t count);

private:
    // The last value uploaded at a location; kind 0: not known.
    struct UploadedValue {
        uint8_t mnKind = 0;
        uint8_t mnSize = 0;
        alignas(16) uint8_t mBytes[64] = {};
    };
    // Locations from this one on are not cached (GL hands out small ones).
    static constexpr int32_t kCachedLocations = 256;
    void ForgetCaches();

    OString mName;
    uint32_t mnProgramID = 0;
    int32_t mnStageType = 0;
    bool mbLinked = false;
    bool mbList = false;
    SamplerList mSamplers;
    UniformList mUniforms;
    std::vector<std::pair<uint64_t, int32_t>> mLocations; // name hash, location
    std::vector<UploadedValue> mValues;                   // by location
};

} // namespace Quorvane
