// Affector kind 5 (spawn phase): the template velocity's x and y, fixed or drawn
// between a minimum and a maximum; z is kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnVelocity {
public:
    static constexpr uint32_t kID = 5;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kX = 0;         // float, world units per second (the minimum when random)
    static constexpr size_t kY = 4;         // float
    static constexpr size_t kMaximumX = 8;  // float
    static constexpr size_t kMaximumY = 12; // float
    enum eFlag : uint8_t { eFlag_Random = 2 };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
