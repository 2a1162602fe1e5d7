/*
 * Steps the emitters of the running particle components. FixedUpdate and Update both run an
 * emitter's affectors for that phase first; Update then ages the particles, removes expired ones
 * and uploads the survivors when there is a GL context. Without a context the simulation still
 * runs and only the GL work is left out.
 */
#include "graphics/ParticleSystem.h"

#include <GL/glew.h>

#include "objects/eObjFlag.h"
#include "runtime/LoggerSystem.h"
#include "runtime/ScopedTimer.h"

namespace Quorvane {

namespace {

constexpr const char* kSystemName = "Particle System";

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

bool ParticleSystem::IsRunning(const ParticleEmitter& component) {
    // Without an owner there is no transform to emit from or layer word to draw by.
    return component.GetOwner() && (component.GetFlags() & eObjFlag_Active);
}

void ParticleSystem::FixedUpdate(float dt) {
    ScopedTimer timer(kSystemName, "Fixed Update");
    for (ParticleEmitter& component : mComponents) {
        if (!IsRunning(component)) continue;
        for (Emitter& emitter : component.GetEmitters()) {
            // Affectors go first, so the emitter's own step sees their changes from this same
            // tick.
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
    // Errors are collected before this system makes GL calls of its own, so what is logged here
    // was left by earlier code.
    if (bGL) CheckGLErrors();
    for (ParticleEmitter& component : mComponents) {
        if (!IsRunning(component)) continue;
        for (Emitter& emitter : component.GetEmitters()) {
            for (ParticleAffector& affector : emitter.GetUpdateAffectors()) affector.Update(emitter, dt);
            // From the back, so that a swap-remove never skips a particle.
            AutoArray<float>& lifetimes = emitter.GetLifetime();
            const AutoArray<float>& initial = emitter.GetInitialLifetime();
            // With 3 particles the loop visits 2, 1 and 0; the test comes before the decrement, so
            // an empty emitter never wraps the unsigned counter into use.
            for (uint64_t i = emitter.GetSpawnCount(); i-- > 0;) {
                lifetimes[i] -= dt;
                // An initial lifetime of zero or less means the particle does not expire by age,
                // although its lifetime still counts down.
                if (initial[i] > 0.0f && lifetimes[i] <= 0.0f) emitter.KillParticle(i);
            }
            if (bGL && emitter.GetSpawnCount() != 0) emitter.UploadBuffers();
        }
    }
}

void ParticleSystem::Draw() {
    if (!Emitter::HasGLContext()) return;
    ScopedTimer timer(kSystemName, "Draw");
}

void ParticleSystem::CheckGLErrors() {
    // A context that is lost keeps reporting; the loop is bounded.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        // Each error code gets a bit so that it is logged once: GL_INVALID_OPERATION lies 2 above
        // GL_INVALID_ENUM and uses mask 4. Codes outside the range share bit 31, so only the first
        // of those is logged.
        const uint32_t bit = (error >= GL_INVALID_ENUM && error < GL_INVALID_ENUM + 31) ? (1u << (error - GL_INVALID_ENUM))
                                                                                       : (1u << 31);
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
