/*
 * Sets the rotation in the emitter's spawn defaults, fixed or drawn between two bounds, turning
 * degrees into radians: 90 becomes about 1.5708.
 */
#include "graphics/particles/SpawnRotation.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnRotation::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    float degrees = affector.Read<float>(kDegrees);
    if (affector.HasFlag(eFlag_Random)) degrees = emitter.GetRandom().Real(degrees, affector.Read<float>(kMaximum));
    emitter.GetSpawnDefaults().mfRotation = degrees * 0.017453292f;
}

} // namespace Quorvane
