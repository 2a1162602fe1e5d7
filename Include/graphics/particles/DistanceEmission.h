// Affector kind 13 (fixed-update phase): spawns particles along the path the owner
// object travelled since the last step, one group every spacing units. The last
// position and the carried distance are running state stored in its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class DistanceEmission {
public:
    static constexpr uint32_t kID = 13;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::FixedUpdate;
    static constexpr size_t kCountPerPoint = 0; // 16-bit
    static constexpr size_t kSpacing = 2;       // float, world units
    static constexpr size_t kLastX = 6;         // float (running)
    static constexpr size_t kLastY = 10;        // float (running)
    // Reserve bytes.
    static constexpr size_t kCarried = 0; // float, world units (running)

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
