// Affector kind 2 (spawn phase): a lifetime drawn from [minimum, maximum) seconds.
// Its default range is 1 to 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnLifetime {
public:
    static constexpr uint32_t kID = 2;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kMinimum = 4; // float, seconds
    static constexpr size_t kMaximum = 8; // float, seconds

    static void SetDefaults(ParticleAffector& affector);
    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
