// Engine system 15: owns the ParticleEmitter pool and will step, draw and free the
// emitters. EngineCore owns it; it has no settings block values.
#pragma once

#include "graphics/ParticleEmitter.h"
#include "objects/ComponentDonor.h"
#include "runtime/Systems.h"

namespace Quorvane {

class ParticleSystem : public Systems, public ComponentDonor<ParticleEmitter> {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    // Destroys and frees every emitter that has an owner and is marked for removal.
    void PostUpdate() override { FreeMarked(true); }
    void Shutdown() override {}
};

} // namespace Quorvane
