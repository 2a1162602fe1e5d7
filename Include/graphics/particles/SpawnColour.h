// Affector kind 3 (spawn phase): the template colour from four 0-255 channel
// values, or drawn per channel between a minimum and a maximum. Its default is
// white (every value 255).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/particles/ParticleAffector.h"

namespace Quorvane {

class SpawnColour {
public:
    static constexpr uint32_t kID = 3;
    static constexpr eAffectorPhase kPhase = eAffectorPhase::Spawn;
    // Red, green, blue, alpha: four 16-bit values each, 0 to 255.
    static constexpr size_t kColour = 0;  // the minimum when random
    static constexpr size_t kMaximum = 8;
    enum eFlag : uint8_t { eFlag_Random = 1 };

    static void SetDefaults(ParticleAffector& affector);
    static void Apply(ParticleAffector& affector, Emitter& emitter, float dt);
};

} // namespace Quorvane
