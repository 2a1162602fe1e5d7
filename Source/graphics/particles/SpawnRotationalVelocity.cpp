/*
 * Sets the rotational velocity in the emitter's spawn defaults, fixed or drawn between two bounds,
 * and stores the number without converting its unit.
 */
#include "graphics/particles/SpawnRotationalVelocity.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnRotationalVelocity::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    float velocity = affector.Read<float>(kVelocity);
    if (affector.HasFlag(eFlag_Random)) velocity = emitter.GetRandom().Real(velocity, affector.Read<float>(kMaximum));
    emitter.GetSpawnDefaults().mfRotationalVelocity = velocity;
}

} // namespace Quorvane
