/*
 * Blurs one colour texture of the scene framebuffer and merges the result with another into the
 * output framebuffer. Init fetches the framebuffers, so the graphics system must have them by
 * then, and PostInit gives the shaders their fixed matrices. ApplyBlur then draws the same quad
 * for each pass, swapping between two blur targets.
 */
#include "graphics/PostProcessSystem.h"

#include <GL/glew.h>

#include "foundation/Matrix4.h"
#include "graphics/Framebuffer.h"
#include "graphics/GraphicsAPI.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/Texture.h"
#include "runtime/EngineCore.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
Shader* FindShader(const char* name) {
    const ShaderSystem* shaders = EngineCore::GetInstance()->GetSubSystem<ShaderSystem>();
    return shaders ? shaders->GetShader(name) : nullptr;
}

void BindTexture(uint32_t unit, const Texture* texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // Binding 0 clears the unit, so a missing texture does not leave the previous pass's texture
    // in use.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetTextureID() : 0);
}

// The step is the distance between neighbouring texels in texture coordinates, such as 1/512 for a
// width of 512, with the other axis 0. Uniforms belong to a program, so each stage program needs
// its own upload.
void SetStep(const Shader& shader, float x, float y) {
    const Math::Vector2 step(x, y);
    for (const ShaderProgram* program : shader.GetStagePrograms()) {
        const uint32_t id = program->GetProgramID();
        GraphicsAPI::UploadUniform(id, GraphicsAPI::GetUniformLocation(id, "vStep"), 1, &step);
    }
}

// The target stays bound afterwards, and the draws in ApplyBlur rely on that.
void ClearTarget(const Framebuffer& target) {
    target.Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
} // namespace

bool PostProcessSystem::Init() {
    GraphicsSystem* graphics = EngineCore::GetInstance()->GetSystem<GraphicsSystem>();
    if (!graphics) return false;
    mpBlurA = graphics->GetFramebuffer(3);
    mpBlurB = graphics->GetFramebuffer(4);
    mpOutput = graphics->GetFramebuffer(5);
    mpScene = graphics->GetFramebuffer(0);
    return mpBlurA && mpBlurB && mpOutput && mpScene;
}

// Both matrices double x and y and flatten z to 0. The merge matrix also negates y, which turns
// the picture upside down relative to the blur passes.
void PostProcessSystem::PostInit() {
    if (Shader* pass = FindShader("Blur Pass"))
        pass->UploadUniform("MVP", Math::Matrix4(2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, //
                                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    if (Shader* merge = FindShader("Blur Merge"))
        merge->UploadUniform("MVP", Math::Matrix4(2.0f, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, //
                                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
}

void PostProcessSystem::ApplyBlur() {
    // Reset before the early return, so a skipped blur reports 0 passes; a full one counts 3 plus
    // twice kBlurRepeats.
    mnPasses = 0;
    Shader* pass = FindShader("Blur Pass");
    Shader* merge = FindShader("Blur Merge");
    const MeshSystem* meshes = EngineCore::GetInstance()->GetSubSystem<MeshSystem>();
    const Mesh* quad = meshes ? meshes->GetMesh("Quad") : nullptr;
    if (!pass || !merge || !quad || !mpBlurA) return;
    const Framebuffer& a = *mpBlurA;
    const Framebuffer& b = *mpBlurB;
    const auto draw = [&] {
        glBindVertexArray(quad->GetVertexArray());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad->GetIndexCount()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(quad->GetIndexOffset())));
        ++mnPasses;
    };
    const float fAWidth = static_cast<float>(a.GetWidth()), fAHeight = static_cast<float>(a.GetHeight());

    pass->Bind();
    // Set once for both blur targets, so they need to be the same size.
    glViewport(0, 0, static_cast<GLsizei>(a.GetWidth()), static_cast<GLsizei>(a.GetHeight()));
    // The step follows the texture being read, which is the scene here and a blur target in later
    // passes.
    SetStep(*pass, 1.0f / static_cast<float>(mpScene->GetWidth()), 0.0f);
    a.Bind();
    BindTexture(0, mpScene->GetColourTexture(2));
    draw();
    SetStep(*pass, 0.0f, 1.0f / fAHeight);
    b.Bind();
    BindTexture(0, a.GetColourTexture(0));
    draw();
    // Each round goes from b to a horizontally and back to b vertically, so no pass reads the
    // texture it writes and the result always ends in b.
    for (uint32_t i = 0; i < kBlurRepeats; ++i) {
        SetStep(*pass, 1.0f / fAWidth, 0.0f);
        ClearTarget(a);
        BindTexture(0, b.GetColourTexture(0));
        draw();
        SetStep(*pass, 0.0f, 1.0f / fAHeight);
        ClearTarget(b);
        BindTexture(0, a.GetColourTexture(0));
        draw();
    }
    merge->Bind();
    mpOutput->Bind();
    // The output may differ in size from the blur targets, so the viewport has to change before
    // the merge.
    glViewport(0, 0, static_cast<GLsizei>(mpOutput->GetWidth()), static_cast<GLsizei>(mpOutput->GetHeight()));
    BindTexture(0, mpScene->GetColourTexture(0));
    BindTexture(1, b.GetColourTexture(0));
    draw();
}

void PostProcessSystem::LoadDefaults() { mnSetting = 0xFFFFFFFFu; }

void PostProcessSystem::LoadSettings(TextSerialiser& serial) { serial >> mnSetting; }

void PostProcessSystem::SaveSettings(TextSerialiser& serial) { serial << mnSetting; }

} // namespace Quorvane
