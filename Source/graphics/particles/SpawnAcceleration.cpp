/*
 * Sets the x and y acceleration in the emitter's spawn defaults, either fixed or drawn separately
 * for each axis between two bounds, which may come in either order; z is left as it was.
 */
#include "graphics/particles/SpawnAcceleration.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnAcceleration::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    Math::Vector3& acceleration = emitter.GetSpawnDefaults().mAcceleration;
    if (affector.HasFlag(eFlag_Random)) {
        ParticleRandom& random = emitter.GetRandom();
        acceleration.x = random.Real(affector.Read<float>(kX), affector.Read<float>(kMaximumX));
        acceleration.y = random.Real(affector.Read<float>(kY), affector.Read<float>(kMaximumY));
    } else {
        acceleration.x = affector.Read<float>(kX);
        acceleration.y = affector.Read<float>(kY);
    }
}

} // namespace Quorvane
