/*
 * Draws the lifetime in the emitter's spawn defaults between two bounds, both 1 by default; equal
 * bounds give exactly that value.
 */
#include "graphics/particles/SpawnLifetime.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnLifetime::SetDefaults(ParticleAffector& affector) {
    affector.Write<float>(kMinimum, 1.0f);
    affector.Write<float>(kMaximum, 1.0f);
}

void SpawnLifetime::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    emitter.GetSpawnDefaults().mfLifetime =
        emitter.GetRandom().Real(affector.Read<float>(kMinimum), affector.Read<float>(kMaximum));
}

} // namespace Quorvane
