// Affector kind 8 (update phase): grows or shrinks every particle at a constant
// rate per axis; a size never goes below 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SizeOverTime {
public:
    static constexpr uint32_t kID = 8;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Update;
    static constexpr size_t kWidthChange = 0;  // float, world units per second
    static constexpr size_t kHeightChange = 4; // float, world units per second

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
