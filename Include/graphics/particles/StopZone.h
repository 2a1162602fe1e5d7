// Affector kind 15 (fixed-update phase): stops every particle whose head enters a
// rectangle centred near the owner object (velocity and acceleration become 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class StopZone {
public:
    static constexpr uint32_t kID = 15;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::FixedUpdate;
    static constexpr size_t kOffsetX = 0; // float, world units
    static constexpr size_t kOffsetY = 4; // float
    static constexpr size_t kWidth = 8;   // float
    static constexpr size_t kHeight = 12; // float

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
