// Affector kind 7 (spawn phase): the template size, fixed or drawn per axis between
// a minimum and a maximum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnSize {
public:
    static constexpr uint32_t kID = 7;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kWidth = 0;          // float, world units (the minimum when random)
    static constexpr size_t kHeight = 4;         // float
    static constexpr size_t kMaximumWidth = 8;   // float
    static constexpr size_t kMaximumHeight = 12; // float
    enum eFlag : uint8_t { eFlag_Random = 1 };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
