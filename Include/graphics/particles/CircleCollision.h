// Affector kind 14 (fixed-update phase): particles bounce off a solid circle around
// the owner object. Skipped for emitters of 5000 particles or more (the test is per
// particle and runs every step).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class CircleCollision {
public:
    static constexpr uint32_t kID = 14;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::FixedUpdate;
    static constexpr size_t kRadius = 0;  // 16-bit, world units
    static constexpr size_t kOffsetX = 2; // float, world units
    static constexpr size_t kOffsetY = 6; // float
    static constexpr uint64_t kParticleLimit = 5000;
    enum eFlag : uint8_t { eFlag_Enabled = 1 };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
