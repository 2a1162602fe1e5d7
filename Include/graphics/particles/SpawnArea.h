// Affector kind 1 (spawn phase): places the template position (x and y, relative
// to the owner) at random inside or on the edge of a circle or a box.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnArea {
public:
    static constexpr uint32_t kID = 1;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    static constexpr size_t kRadius = 4;    // 16-bit, world units
    static constexpr size_t kBoxHeight = 6; // 16-bit, world units
    static constexpr size_t kBoxWidth = 8;  // 16-bit, world units
    enum eFlag : uint8_t {
        eFlag_EdgeOnly = 1,
        eFlag_Circle = 2,
        eFlag_Box = 4,
    };

    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
