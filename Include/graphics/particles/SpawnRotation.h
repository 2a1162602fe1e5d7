// Affector kind 11 (spawn phase): the template rotation, given in degrees, fixed or
// drawn between a minimum and a maximum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnRotation {
public:
    static constexpr uint32_t kID = 11;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kDegrees = 0; // float (the minimum when random)
    static constexpr size_t kMaximum = 4; // float, degrees
    enum eFlag : uint8_t { eFlag_Random = 1 };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
