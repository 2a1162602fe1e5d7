/*
 * Sets the size in the emitter's spawn defaults, either fixed or random; a random width and height
 * are drawn separately, so the proportions vary as well as the scale.
 */
#include "graphics/particles/SpawnSize.h"

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnSize::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    Math::Vector2& size = emitter.GetSpawnDefaults().mSize;
    if (affector.HasFlag(eFlag_Random)) {
        ParticleRandom& random = emitter.GetRandom();
        size = Math::Vector2(random.Real(affector.Read<float>(kWidth), affector.Read<float>(kMaximumWidth)),
                             random.Real(affector.Read<float>(kHeight), affector.Read<float>(kMaximumHeight)));
    } else {
        size = Math::Vector2(affector.Read<float>(kWidth), affector.Read<float>(kHeight));
    }
}

} // namespace Quorvane
