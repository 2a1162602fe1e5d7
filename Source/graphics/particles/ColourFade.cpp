/*
 * Pulls particle colours toward a target colour, at a pace set by how far the remaining share of
 * lifetime lies above a threshold. At or below the threshold a particle takes the target itself.
 */
#include "graphics/particles/ColourFade.h"

#include <algorithm>

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void ColourFade::Apply(ParticleAffector& affector, Emitter& emitter, float dt) {
    constexpr float kScale = 1.0f / 255.0f;
    const Math::Vector4 target(static_cast<float>(affector.Read<uint16_t>(kTarget)) * kScale,
                               static_cast<float>(affector.Read<uint16_t>(kTarget + 2)) * kScale,
                               static_cast<float>(affector.Read<uint16_t>(kTarget + 4)) * kScale,
                               static_cast<float>(affector.Read<uint16_t>(kTarget + 6)) * kScale);
    const float threshold = affector.Read<float>(kThreshold);
    AutoArray<Math::Vector4>& colours = emitter.GetColour();
    const AutoArray<float>& lifetimes = emitter.GetLifetime();
    const AutoArray<float>& initial = emitter.GetInitialLifetime();
    const uint64_t n = emitter.GetSpawnCount();
    for (uint64_t i = 0; i < n; ++i) {
        // A particle born with no lifetime has no share of it left: it takes the
        // target at once instead of dividing by 0.
        if (initial[i] == 0.0f) {
            colours[i] = target;
            continue;
        }
        // With a lifetime of 3 out of 4 and a threshold of 0.25, f is 0.5, so a dt of 0.02 closes
        // 1% of the gap. At 1 out of 4, f is 0 and the target is taken.
        const float f = std::clamp(lifetimes[i] / initial[i], 0.0f, 1.0f) - threshold;
        if (f < 1e-7f)
            colours[i] = target;
        else
            colours[i] = colours[i] + (target - colours[i]) * (dt * f);
    }
}

} // namespace Quorvane
