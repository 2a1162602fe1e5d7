// Affector kind 6 (update phase): does nothing; a placeholder a designer can list.
#pragma once

#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class NoEffect {
public:
    static constexpr uint32_t kID = 6;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Update;

    static void Apply(ParticleAffector&, Emitter&, float) {}
};

} // namespace Quorvane
