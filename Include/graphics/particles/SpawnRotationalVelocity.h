// Affector kind 12 (spawn phase): the template rotational velocity in radians per
// second, fixed or drawn between a minimum and a maximum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnRotationalVelocity {
public:
    static constexpr uint32_t kID = 12;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kVelocity = 0; // float, radians per second (the minimum when random)
    static constexpr size_t kMaximum = 4;  // float
    enum eFlag : uint8_t { eFlag_Random = 1 };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
