// The frame's drawing: CPU time of GraphicsSystem::Update + PostUpdate for 100, 1000
// and 5000 visible sprites seen by one and by two cameras, against
//   - a bare loop that issues the same one glDrawElements per sprite and camera with
//     the same shader, quad, texture and uniforms (what the engine's bookkeeping costs),
//   - one instanced draw of all sprites per camera (what batching would buy),
// all in the same run, at 320 x 180 under Xvfb. Counters: draw calls and
// glGetUniformLocation calls per frame. Every variant ends its frame with glFinish,
// so queued GL work does not pile up; that wait is not CPU time of this thread.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/PostProcessSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/Texture.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "runtime/LoggerSystem.h"
#include "support/DrawScenes.h"
#include "support/DrawingEngine.h"

using namespace Quorvane;
using QuorvaneTest::DrawingEngine;

namespace {

// glGetUniformLocation goes through GLEW's pointer: counted by a wrapper.
PFNGLGETUNIFORMLOCATIONPROC gpRealGetUniformLocation = nullptr;
uint64_t gnUniformLookups = 0;
GLint GLAPIENTRY CountingGetUniformLocation(GLuint program, const GLchar* name) {
    ++gnUniformLookups;
    return gpRealGetUniformLocation(program, name);
}
// Each engine's glewInit puts the real pointer back: wrap it again.
void CountUniformLookups() {
    if (__glewGetUniformLocation == &CountingGetUniformLocation) return;
    gpRealGetUniformLocation = __glewGetUniformLocation;
    __glewGetUniformLocation = &CountingGetUniformLocation;
}

std::unique_ptr<DrawingEngine> Start(uint32_t sprites, uint32_t cameras) {
    auto engine = std::make_unique<DrawingEngine>(QUORVANE_SOURCE_DIR, QUORVANE_SOURCE_DIR "/Tests/graphics/data");
    LoggerSystem::GetInstance()->SetOutput(nullptr);
    if (engine->IsDrawing()) {
        CountUniformLookups();
        QuorvaneTest::BuildSpriteField(engine->Scenes().GetCurrentScene(), engine->Folder(), sprites, cameras,
                                       "White.png");
    }
    return engine;
}

// The model matrices of the sprites, as the engine computes them at each draw.
std::vector<Math::Matrix4> ModelMatrices() {
    std::vector<Math::Matrix4> models;
    for (SpriteRenderer& sprite : ComponentDonor<SpriteRenderer>::GetDonor()->GetComponentPool())
        models.push_back(sprite.GetOwner()->GetTransform().GetTransformMatrix());
    return models;
}

std::vector<Camera*> Cameras() {
    std::vector<Camera*> cameras;
    for (Camera& camera : EngineCore::GetInstance()->GetSystem<CameraSystem>()->GetComponentPool()) {
        camera.SetCamera();
        cameras.push_back(&camera);
    }
    return cameras;
}

void Report(benchmark::State& state, uint64_t draws, uint64_t lookups) {
    state.counters["draws/frame"] = benchmark::Counter(double(draws) / double(state.iterations()));
    state.counters["lookups/frame"] = benchmark::Counter(double(lookups) / double(state.iterations()));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_EngineFrame(benchmark::State& state) {
    auto engine = Start(uint32_t(state.range(0)), uint32_t(state.range(1)));
    if (!engine->IsDrawing()) return state.SkipWithError("no GL context");
    GraphicsSystem& graphics = engine->Graphics();
    const PostProcessSystem* post = engine->Engine().GetSystem<PostProcessSystem>();
    uint64_t draws = 0, lookups = 0;
    for (auto _ : state) {
        const uint64_t before = gnUniformLookups;
        graphics.Update(1.0f / 60.0f);
        graphics.PostUpdate();
        glFinish();
        draws += graphics.GetDrawCallCount() + (post ? post->GetPassCount() : 0);
        lookups += gnUniformLookups - before;
    }
    Report(state, draws, lookups);
}

// The same draws without the engine: one shader, the quad, one texture, the camera
// uniforms per camera and the model matrix and tint per sprite.
void BM_BareLoop(benchmark::State& state) {
    auto engine = Start(uint32_t(state.range(0)), uint32_t(state.range(1)));
    if (!engine->IsDrawing()) return state.SkipWithError("no GL context");
    Shader& shader = *engine->Engine().GetSubSystem<ShaderSystem>()->GetShader("Default Shader");
    const Mesh& quad = *engine->Engine().GetSubSystem<MeshSystem>()->GetMesh("Quad");
    auto& sprites = ComponentDonor<SpriteRenderer>::GetDonor()->GetComponentPool();
    // With no sprite there is nothing to bind.
    const Texture* texture = sprites.begin() != sprites.end() ? sprites.begin()->GetTexture(0) : nullptr;
    const std::vector<Camera*> cameras = Cameras();
    const uint32_t vertex = shader.GetStagePrograms()[0]->GetProgramID();
    const uint32_t fragment = shader.GetStagePrograms()[1]->GetProgramID();
    const GLint model = glGetUniformLocation(vertex, "ModelMat");
    const GLint colour = glGetUniformLocation(fragment, "vColor");
    const Math::Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
    Framebuffer& target = *engine->Graphics().GetFramebuffer(0);
    uint64_t draws = 0;
    for (auto _ : state) {
        target.Bind();
        glViewport(0, 0, GLsizei(target.GetWidth()), GLsizei(target.GetHeight()));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const std::vector<Math::Matrix4> models = ModelMatrices();
        for (const Camera* camera : cameras) {
            shader.Bind();
            shader.UploadUniform("ViewMat", camera->GetViewMatrix());
            shader.UploadUniform("ProjectMat", camera->GetProjectionMatrix());
            shader.UploadUniform("vUVBounds", Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f));
            for (const Math::Matrix4& m : models) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, texture->GetTextureID());
                glProgramUniformMatrix4fv(vertex, model, 1, GL_TRUE, reinterpret_cast<const GLfloat*>(&m));
                glProgramUniform4fv(fragment, colour, 1, reinterpret_cast<const GLfloat*>(&white));
                glBindVertexArray(quad.GetVertexArray());
                glDrawElements(GL_TRIANGLES, GLsizei(quad.GetIndexCount()), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(uintptr_t(quad.GetIndexOffset())));
                ++draws;
            }
        }
        glFinish();
    }
    Report(state, draws, 0);
}

const char* const kInstancedVertex = R"(#version 450 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(std430, binding = 0) readonly buffer Models { mat4 models[]; };
uniform mat4 ViewProject;
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) out vec2 vTexCoord;
void main() {
    vTexCoord = aUV;
    gl_Position = ViewProject * models[gl_InstanceID] * vec4(aPosition, 1.0);
}
)";
const char* const kInstancedFragment = R"(#version 450 core
layout(location = 0) in vec2 vTexCoord;
uniform sampler2D texDiffuse;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = texture(texDiffuse, vTexCoord); }
)";

// All sprites in one instanced draw per camera, their model matrices uploaded once a
// frame into a storage buffer.
void BM_Instanced(benchmark::State& state) {
    auto engine = Start(uint32_t(state.range(0)), uint32_t(state.range(1)));
    if (!engine->IsDrawing()) return state.SkipWithError("no GL context");
    const Mesh& quad = *engine->Engine().GetSubSystem<MeshSystem>()->GetMesh("Quad");
    const Texture* texture = ComponentDonor<SpriteRenderer>::GetDonor()->GetComponentPool().begin()->GetTexture(0);
    const std::vector<Camera*> cameras = Cameras();
    const GLuint vertex = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &kInstancedVertex);
    const GLuint fragment = glCreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &kInstancedFragment);
    GLuint pipeline = 0, buffer = 0;
    glCreateProgramPipelines(1, &pipeline);
    glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vertex);
    glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, fragment);
    const GLint viewProject = glGetUniformLocation(vertex, "ViewProject");
    glCreateBuffers(1, &buffer);
    const size_t bytes = size_t(state.range(0)) * sizeof(Math::Matrix4);
    glNamedBufferData(buffer, GLsizeiptr(bytes), nullptr, GL_DYNAMIC_DRAW);
    Framebuffer& target = *engine->Graphics().GetFramebuffer(0);
    uint64_t draws = 0;
    for (auto _ : state) {
        target.Bind();
        glViewport(0, 0, GLsizei(target.GetWidth()), GLsizei(target.GetHeight()));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::vector<Math::Matrix4> models = ModelMatrices();
        // Column-major for GL.
        for (Math::Matrix4& m : models) m.Transpose();
        glNamedBufferSubData(buffer, 0, GLsizeiptr(bytes), models.data());
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, buffer);
        glBindProgramPipeline(pipeline);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->GetTextureID());
        glBindVertexArray(quad.GetVertexArray());
        for (const Camera* camera : cameras) {
            const Math::Matrix4 vp = camera->GetProjectionMatrix() * camera->GetViewMatrix();
            glProgramUniformMatrix4fv(vertex, viewProject, 1, GL_TRUE, reinterpret_cast<const GLfloat*>(&vp));
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(quad.GetIndexCount()), GL_UNSIGNED_SHORT,
                                    reinterpret_cast<const void*>(uintptr_t(quad.GetIndexOffset())),
                                    GLsizei(models.size()));
            ++draws;
        }
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    glDeleteProgramPipelines(1, &pipeline);
    glDeleteProgram(vertex);
    glDeleteProgram(fragment);
    Report(state, draws, 0);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    for (int cameras : {1, 2})
        for (int sprites : {100, 1000, 5000}) bench->Args({sprites, cameras});
    bench->ArgNames({"sprites", "cameras"})->Unit(benchmark::kMillisecond);
}

// With no sprite: what the frame costs by itself (clears, blur, composite, swap), and
// the bare loop's own clear and wait. The cost of the sprites alone is the engine's
// frame minus its empty frame, over the bare loop's frame minus its empty one.
BENCHMARK(BM_EngineFrame)->Args({0, 1})->Apply(Sizes);
BENCHMARK(BM_BareLoop)->Args({0, 1})->Apply(Sizes);
BENCHMARK(BM_Instanced)->Apply(Sizes);

} // namespace
