#include "graphics/particles/Emission.h"

#include <cmath>

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void Emission::Apply(ParticleAffector& affector, Emitter& emitter, float dt) {
    uint8_t flags = affector.GetFlags();
    if (!emitter.IsAlive()) {
        // A frame switched off re-arms the burst for the next start.
        affector.Write<float>(kAccumulator, 0.0f);
        affector.SetFlags(flags & ~eFlag_BurstDone);
        return;
    }
    const float delay = affector.Read<float>(kStartDelay);
    if (delay != 0.0f) {
        // Written so that a NaN read from a file ends the delay too.
        const float left = delay - dt;
        affector.Write<float>(kStartDelay, left > 0.0f ? left : 0.0f);
        return;
    }
    float accumulator = affector.Read<float>(kAccumulator) + dt;
    if (!std::isfinite(accumulator)) accumulator = 0.0f;
    const uint16_t rate = affector.Read<uint16_t>(kRate);
    if ((flags & eFlag_Continuous) && rate > 0) {
        const float period = 1.0f / static_cast<float>(rate);
        while (accumulator >= period && emitter.GetSpawnCount() < emitter.GetMaxParticles()) {
            emitter.SpawnParticle();
            accumulator -= period;
        }
        // At the maximum the remaining periods spawn nothing; dropping them at once
        // keeps a huge stored accumulator from looping without end.
        if (accumulator >= period) accumulator = std::fmod(accumulator, period);
    }
    affector.Write<float>(kAccumulator, accumulator);
    if ((flags & eFlag_Burst) && !(flags & eFlag_BurstDone)) {
        int count = affector.Read<uint16_t>(kBurstCount);
        if (flags & eFlag_RandomBurst)
            count = emitter.GetRandom().Int(affector.Read<uint16_t>(kBurstMinimum), count);
        for (int i = 0; i < count && emitter.GetSpawnCount() < emitter.GetMaxParticles(); ++i)
            emitter.SpawnParticle();
        affector.SetFlags(flags | eFlag_BurstDone);
    }
}

} // namespace Quorvane
