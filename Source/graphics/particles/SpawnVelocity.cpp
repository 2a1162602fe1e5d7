/*
 * Sets the x and y velocity in the emitter's spawn defaults, either fixed or random; the axes are
 * drawn separately, so direction and speed both vary, and z is left as it was.
 */
#include "graphics/particles/SpawnVelocity.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnVelocity::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    Math::Vector3& velocity = emitter.GetSpawnDefaults().mVelocity;
    if (affector.HasFlag(eFlag_Random)) {
        ParticleRandom& random = emitter.GetRandom();
        velocity.x = random.Real(affector.Read<float>(kX), affector.Read<float>(kMaximumX));
        velocity.y = random.Real(affector.Read<float>(kY), affector.Read<float>(kMaximumY));
    } else {
        velocity.x = affector.Read<float>(kX);
        velocity.y = affector.Read<float>(kY);
    }
}

} // namespace Quorvane
