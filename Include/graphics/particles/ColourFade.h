// Affector kind 4 (update phase): eases every particle's colour toward a target
// as it ages, and snaps it to the target once the remaining share of its life is at
// most the threshold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class ColourFade {
public:
    static constexpr uint32_t kID = 4;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Update;
    static constexpr size_t kTarget = 0;    // red, green, blue, alpha: four 16-bit values, 0 to 255
    static constexpr size_t kThreshold = 8; // float, share of the initial lifetime

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
