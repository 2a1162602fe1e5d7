// A program pipeline of up to one stage program per stage, with the uniform and
// sampler tables merged from its stages. Held in the shader system's pool until
// shutdown; renderers keep plain pointers to it. Uniforms are set by name on every
// stage program, so nothing needs to be bound to upload.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/Matrix4.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "graphics/ShaderProgram.h"

namespace Quorvane {

class Shader {
public:
    // Creates the GL program pipeline.
    Shader(const OString& name, bool fromList);
    // Deletes it.
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Attaches a stage program: replaces, in place, the first attached program of the
    // same stage, or appends it; binds it to the pipeline and marks the tables dirty.
    void AttachProgram(ShaderProgram* program);
    // Rebuilds the tables from the stages: uniforms listed once (first stage wins),
    // samplers by unit, the highest unit first. Callers test IsUniformsDirty first.
    void CompileUniforms();
    // Binds the pipeline for drawing.
    void Bind() const;

    // Sets the uniform on every stage program (a stage without it is skipped by GL).
    // Matrices go up transposed (engine rows to GL columns).
    void UploadUniform(const char* name, float value) const;
    void UploadUniform(const char* name, int value) const;
    void UploadUniform(const char* name, const Math::Vector2& value) const;
    void UploadUniform(const char* name, const Math::Vector4& value) const;
    void UploadUniform(const char* name, float x, float y, float z, float w) const;
    void UploadUniform(const char* name, const Math::Matrix4& value) const;

    const OString& GetName() const { return mName; }
    uint32_t GetPipelineID() const { return mnPipelineID; }
    uint32_t GetStageMask() const { return mnStageMask; }
    const AutoArray<ShaderProgram*>& GetStagePrograms() const { return mStages; }
    bool IsUniformsDirty() const { return mbUniformsDirty; }
    bool IsFromList() const { return mbList; }
    const ShaderProgram::SamplerList& GetSamplers() const { return mSamplers; }
    const ShaderProgram::UniformList& GetUniforms() const { return mUniforms; }

private:
    OString mName;
    uint32_t mnPipelineID = 0;
    uint32_t mnStageMask = 0;
    AutoArray<ShaderProgram*> mStages;
    bool mbUniformsDirty = true;
    bool mbList = false;
    ShaderProgram::SamplerList mSamplers;
    ShaderProgram::UniformList mUniforms;
};

} // namespace Quorvane
