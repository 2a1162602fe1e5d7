// Engine system 15: will own the ParticleEmitter pool and step, draw and free the
// emitters. EngineCore owns it; it has no settings block values.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class ParticleSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Quorvane
