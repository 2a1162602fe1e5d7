// Engine system 15: owns the ParticleEmitter pool, and each fixed step and frame
// runs every emitter's affectors, integrates, ages and kills particles, uploads the
// particle buffers and draws every emitter through every camera (after the opaque
// scene pass, before the transparent one). Components without an owner object are
// left alone. Without a GL context it steps and ages but uploads and draws nothing.
// EngineCore owns it; it has no settings block.
#pragma once

#include <cstdint>

#include "graphics/particles/ParticleEmitter.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class ParticleSystem : public Systems, public ComponentDonor<ParticleEmitter> {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    bool Init() override { return true; }
    // Fixed-update affectors, then the emitter's integration; dt in seconds.
    void FixedUpdate(float dt) override;
    // Update affectors, lifetimes, uploads, then the draw through every camera.
    void Update(float dt) override;
    // Frees every emitter that has an owner and is marked for removal.
    void PostUpdate() override;
    // Destroys every emitter.
    void Shutdown() override;

    // The update half of Update (affectors, lifetimes, uploads), without the draw.
    void UpdateEmitters(float dt);
    // The draw half of Update.
    void Draw();

private:
    static bool IsRunning(const ParticleEmitter& component);
    // Reads the pending GL errors, logs each kind the first time it is seen.
    void CheckGLErrors();

    // Bit i: GL error GL_INVALID_ENUM + i has been logged.
    uint32_t mnLoggedErrors = 0;
};

} // namespace Quorvane
