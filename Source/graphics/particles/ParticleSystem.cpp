/*
 * Steps and draws the emitters of the running components in the pool. FixedUpdate runs the
 * fixed-step affectors and then the emitter's own step. Update runs the per-frame affectors, ages
 * the particles, kills the expired ones, uploads what is left and then draws it once for each
 * camera that shares a layer. Without a GL context the simulation still runs, and just the error
 * check, upload and drawing are left out.
 */
#include "graphics/particles/ParticleSystem.h"

#include <GL/glew.h>

#include "foundation/Vector4.h"
#include "graphics/Camera.h"
#include "graphics/CameraSystem.h"
#include "graphics/Framebuffer.h"
#include "graphics/Shader.h"
#include "objects/GameObject.h"
#include "objects/eObjFlag.h"
#include "runtime/EngineCore.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"

namespace Quorvane {

namespace {

constexpr const char* kSystemName = "Particle System";
// A camera draws an emitter when their owners share one of the two render layers.
constexpr uint32_t kLayerBits = eObjFlag_Layer1 | eObjFlag_Layer2;

const char* GLErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "unknown GL error";
    }
}

} // namespace

ParticleSystem::~ParticleSystem() { mComponents.clear(); }

// Component::DestroyComponent overwrites the flag word with the removal flag alone, so a component
// marked that way fails this test at once, even while it is still in the pool.
bool ParticleSystem::IsRunning(const ParticleEmitter& component) {
    // Without an owner there is no transform to emit from or layer word to draw by.
    return component.GetOwner() && (component.GetFlags() & eObjFlag_Active);
}

void ParticleSystem::FixedUpdate(float dt) {
    ScopedTimer timer(kSystemName, "Fixed Update");
    for (ParticleEmitter& component : mComponents) {
        if (!IsRunning(component)) continue;
        for (Emitter& emitter : component.GetEmitters()) {
            // Affectors go first, so that the accelerations and spawn defaults they write are in
            // place when the emitter takes its step.
            for (ParticleAffector& affector : emitter.GetFixedUpdateAffectors()) affector.Update(emitter, dt);
            emitter.FixedUpdate(dt);
        }
    }
}

void ParticleSystem::Update(float dt) {
    UpdateEmitters(dt);
    Draw();
}

void ParticleSystem::UpdateEmitters(float dt) {
    ScopedTimer timer(kSystemName, "Update");
    const bool bGL = Emitter::HasGLContext();
    // Pending errors are drained before this pass uploads anything, so that they are not mistaken
    // for errors of the uploads below.
    if (bGL) CheckGLErrors();
    for (ParticleEmitter& component : mComponents) {
        if (!IsRunning(component)) continue;
        for (Emitter& emitter : component.GetEmitters()) {
            for (ParticleAffector& affector : emitter.GetUpdateAffectors()) affector.Update(emitter, dt);
            // From the back, so that a swap-remove never skips a particle.
            AutoArray<float>& lifetimes = emitter.GetLifetime();
            const AutoArray<float>& initial = emitter.GetInitialLifetime();
            // The test reads the index before lowering it, so the unsigned counter does not wrap
            // inside the body: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing.
            for (uint64_t i = emitter.GetSpawnCount(); i-- > 0;) {
                lifetimes[i] -= dt;
                // An initial lifetime of zero or less means the particle does not expire by age.
                // With an initial 0.5 and dt 0.2 the rest runs 0.3, 0.1, -0.1, and the third
                // update kills it.
                if (initial[i] > 0.0f && lifetimes[i] <= 0.0f) emitter.KillParticle(i);
            }
            if (bGL && emitter.GetSpawnCount() != 0) emitter.UploadBuffers();
        }
    }
}

void ParticleSystem::Draw() {
    if (!Emitter::HasGLContext()) return;
    CameraSystem* cameras = EngineCore::GetInstance()->GetSystem<CameraSystem>();
    if (!cameras) return;
    ScopedTimer timer(kSystemName, "Draw");
    // Depth-tested against the scene, but writing no depth: particles never hide
    // one another.
    glDepthMask(GL_FALSE);
    for (ParticleEmitter& component : mComponents) {
        if (!IsRunning(component)) continue;
        // The layer bits come from the owning object, not the component; IsRunning has already
        // ruled out a null owner.
        const uint32_t emitterFlags = component.GetOwner()->GetFlags();
        for (Camera& camera : cameras->GetComponentPool()) {
            const GameObject* cameraOwner = camera.GetOwner();
            const Framebuffer* surface = camera.GetSurface();
            if (!cameraOwner || !(cameraOwner->GetFlags() & eObjFlag_Active) || !surface) continue;
            // An owner in neither layer is drawn by no camera.
            if (!(cameraOwner->GetFlags() & emitterFlags & kLayerBits)) continue;
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->GetFramebufferID());
            const float w = static_cast<float>(surface->GetWidth());
            const float h = static_cast<float>(surface->GetHeight());
            const Math::Vector4 v = camera.GetNormalisedViewport();
            // The viewport holds fractions of the surface: (0.5, 0, 0.5, 1) on 800 by 600 gives x
            // 400, y 0, width 400, height 600.
            glViewport(static_cast<GLint>(w * v[0]), static_cast<GLint>(h * v[1]), static_cast<GLsizei>(w * v[2]),
                       static_cast<GLsizei>(h * v[3]));
            for (Emitter& emitter : component.GetEmitters()) {
                Shader* shader = emitter.GetShader();
                // Without a shader there is nothing to draw with.
                if (!shader || !emitter.HasGLObjects() || emitter.GetSpawnCount() == 0) continue;
                shader->Bind();
                shader->UploadUniform("ProjectMat", camera.GetProjectionMatrix());
                // The view matrix goes in alone, with no object transform, so particle positions
                // have to be in world space already.
                shader->UploadUniform("ModelViewMat", camera.GetViewMatrix());
                shader->UploadUniform("SubDivs", emitter.GetStride());
                emitter.Bind();
                emitter.Render();
            }
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        }
    }
    // The mask also governs depth clears, so leaving it off would stop a later glClear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
}

void ParticleSystem::CheckGLErrors() {
    // A context that is lost keeps reporting; the loop is bounded.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        // One bit for each error code, so that each is logged once: GL_INVALID_OPERATION is two
        // above GL_INVALID_ENUM and takes bit 2. Codes outside the range share bit 31.
        const uint32_t bit = (error >= GL_INVALID_ENUM && error < GL_INVALID_ENUM + 31) ? (1u << (error - GL_INVALID_ENUM))
                                                                                       : (1u << 31);
        // A known error is skipped, but the loop goes on so that the queue still empties.
        if (mnLoggedErrors & bit) continue;
        mnLoggedErrors |= bit;
        LoggerSystem::Log(eLogKind_Error, "Particle System: pending OpenGL error %s (0x%04x) from earlier drawing\n",
                          GLErrorName(error), static_cast<unsigned>(error));
    }
}

void ParticleSystem::PostUpdate() {
    ScopedTimer timer(kSystemName, "Post Update");
    FreeMarked(true);
}

void ParticleSystem::Shutdown() { mComponents.clear(); }

} // namespace Quorvane
