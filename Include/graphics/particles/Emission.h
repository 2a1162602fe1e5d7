// Affector kind 0 (update phase): creates the emitter's particles while it is
// emitting, continuously at a rate and/or as one burst per start, after a start
// delay. Its accumulator, delay and burst-done flag are running state stored in its
// own bytes (and so in files).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class Emission {
public:
    static constexpr uint32_t kID = 0;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Update;
    // Data bytes.
    static constexpr size_t kAccumulator = 0;  // float, seconds
    static constexpr size_t kRate = 4;         // 16-bit, particles per second
    static constexpr size_t kBurstCount = 6;   // 16-bit, the maximum when random
    static constexpr size_t kBurstMinimum = 8; // 16-bit
    static constexpr size_t kStartDelay = 10;  // float, seconds
    enum eFlag : uint8_t {
        eFlag_Continuous = 1,
        eFlag_Burst = 2,
        eFlag_RandomBurst = 4,
        eFlag_BurstDone = 8,
    };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
