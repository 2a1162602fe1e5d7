/*
 * Combines separately linked stage programs into one OpenGL program pipeline and sends uniform
 * values to them. AttachProgram fills the pipeline and marks the merged lists dirty;
 * CompileUniforms then rebuilds those lists from the attached stages. Uploads go straight to the
 * stage programs by ID, so they need no prior Bind. The stage programs are held by pointer and
 * must outlive their use here, since the destructor deletes just the pipeline.
 */
#include "graphics/Shader.h"

#include <GL/glew.h>

#include "graphics/GraphicsAPI.h"

namespace Quorvane {

Shader::Shader(const OString& name, bool fromList) : mName(name), mbList(fromList) {
    glCreateProgramPipelines(1, &mnPipelineID);
}

Shader::~Shader() {
    if (mnPipelineID != 0) glDeleteProgramPipelines(1, &mnPipelineID);
    mnPipelineID = 0;
}

// Keeps at most one program per stage, with a bit in mnStageMask for each stage held in mStages. A
// second fragment program therefore takes the first one's slot instead of being appended. The
// stage value goes to glUseProgramStages as it is, so the stage constants must equal GL's stage
// bits.
void Shader::AttachProgram(ShaderProgram* program) {
    const uint32_t stage = static_cast<uint32_t>(program->GetStageType());
    if (mnStageMask & stage) {
        for (ShaderProgram*& attached : mStages) {
            if (static_cast<uint32_t>(attached->GetStageType()) == stage) {
                attached = program;
                break;
            }
        }
    } else {
        mnStageMask |= stage;
        mStages.push_back(program);
    }
    mbUniformsDirty = true;
    glUseProgramStages(mnPipelineID, stage, program->GetProgramID());
}

void Shader::CompileUniforms() {
    mUniforms.clear();
    mSamplers.clear();
    for (const ShaderProgram* program : mStages) {
        for (const auto& uniform : program->GetUniforms()) {
            bool listed = false;
            // The first stage that lists a name supplies the entry, so a uniform used by two
            // stages appears once.
            for (const auto& existing : mUniforms) listed = listed || existing.first == uniform.first;
            if (!listed) mUniforms.push_back(uniform);
        }
        // A unit that an earlier stage already filled is not added again.
        for (const auto& sampler : program->GetSamplers()) {
            if (sampler.second >= mSamplers.size()) mSamplers.push_back(sampler);
        }
    }
    // Stable insertion sort, highest unit first.
    for (uint64_t i = 1; i < mSamplers.size(); ++i) {
        // The strict comparison leaves equal units in their order. Units 0, 1, 2 become 1, 0, 2
        // and then 2, 1, 0.
        for (uint64_t j = i; j > 0 && mSamplers[j - 1].second < mSamplers[j].second; --j)
            std::swap(mSamplers[j - 1], mSamplers[j]);
    }
    mbUniformsDirty = false;
}

void Shader::Bind() const { glBindProgramPipeline(mnPipelineID); }

void Shader::UploadUniform(const char* name, float value) const {
    // Separable programs each have their own uniform storage and locations, so the name is looked
    // up and the value set once per stage.
    for (const ShaderProgram* program : mStages) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &value);
    }
}

void Shader::UploadUniform(const char* name, int value) const {
    const int32_t v = value;
    for (const ShaderProgram* program : mStages) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &v);
    }
}

void Shader::UploadUniform(const char* name, const Math::Vector2& value) const {
    for (const ShaderProgram* program : mStages) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &value);
    }
}

void Shader::UploadUniform(const char* name, const Math::Vector4& value) const {
    for (const ShaderProgram* program : mStages) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &value);
    }
}

void Shader::UploadUniform(const char* name, float x, float y, float z, float w) const {
    UploadUniform(name, Math::Vector4(x, y, z, w));
}

void Shader::UploadUniform(const char* name, const Math::Matrix4& value) const {
    for (const ShaderProgram* program : mStages) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, name), 1, &value, true);
    }
}

} // namespace Quorvane
