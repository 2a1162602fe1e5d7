/*
 * Changes the size of each live particle by a width and a height rate times dt, clamped at zero:
 * width 1 at rate -4 and dt 0.5 would reach -1, and ends at 0.
 */
#include "graphics/particles/SizeOverTime.h"

#include <algorithm>

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SizeOverTime::Apply(ParticleAffector& affector, Emitter& emitter, float dt) {
    const float dw = affector.Read<float>(kWidthChange) * dt;
    const float dh = affector.Read<float>(kHeightChange) * dt;
    AutoArray<Math::Vector2>& sizes = emitter.GetSize();
    const uint64_t n = emitter.GetSpawnCount();
    for (uint64_t i = 0; i < n; ++i) {
        Math::Vector2& size = sizes[i];
        size = Math::Vector2(std::max(0.0f, size.x + dw), std::max(0.0f, size.y + dh));
    }
}

} // namespace Quorvane
