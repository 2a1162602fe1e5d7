// One compiled and linked separable stage program (vertex, fragment or geometry)
// with the uniforms and 2D samplers its reflection found. Held in the shader
// system's pool until shutdown; any number of shaders may attach it.
#pragma once

#include <cstdint>
#include <utility>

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

private:
    OString mName;
    uint32_t mnProgramID = 0;
    int32_t mnStageType = 0;
    bool mbLinked = false;
    bool mbList = false;
    SamplerList mSamplers;
    UniformList mUniforms;
};

} // namespace Quorvane
