// Affector kind 10 (fixed-update phase): pulls particles within a radius toward, or
// pushes them away from, a point near the owner object, which may oscillate. It sets
// the acceleration of the particles it reaches. The phase is running state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class PointForce {
public:
    static constexpr uint32_t kID = 10;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::FixedUpdate;
    static constexpr size_t kStrength = 0; // 16-bit, world units per second squared
    static constexpr size_t kRadius = 2;   // 16-bit, world units
    static constexpr size_t kOffsetX = 4;  // float, world units
    static constexpr size_t kOffsetY = 8;  // float
    static constexpr size_t kPhaseTime = 12; // float, seconds (running)
    // Reserve bytes.
    static constexpr size_t kAmplitude = 1; // 16-bit, world units
    static constexpr size_t kFrequency = 3; // 8-bit, radians per second
    enum eFlag : uint8_t {
        eFlag_Attract = 1,
        eFlag_Repel = 4,
        eFlag_OscillateX = 8,
        eFlag_OscillateY = 16,
    };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
