/*
 * Spawns groups of particles at even spacing along the straight line the owner covered since the
 * previous call. The last position is kept in the affector's own data. Groups are placed by
 * lending the spawn defaults a position, which SpawnParticleGlobal takes as world coordinates.
 */
#include "graphics/particles/DistanceEmission.h"

#include <cmath>

#include "graphics/particles/Emitter.h"
#include "objects/Transform.h"

namespace Quorvane {

void DistanceEmission::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    const uint16_t countPerPoint = affector.Read<uint16_t>(kCountPerPoint);
    const float spacing = affector.Read<float>(kSpacing);
    // Written as a negation so that a NaN spacing returns as well.
    if (!(spacing > 0.1f) || countPerPoint == 0) return;
    const Transform* transform = emitter.GetOwnerTransform();
    if (!transform) return;
    const Math::Vector4 current = transform->GetGlobalPosition();
    if (emitter.IsAlive()) {
        const float lastX = affector.Read<float>(kLastX);
        const float lastY = affector.Read<float>(kLastY);
        const float dx = current[0] - lastX;
        const float dy = current[1] - lastY;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float dirX = dx / length;
        const float dirY = dy / length;
        float total = length + affector.ReadReserve<float>(kCarried);
        Math::Vector3& position = emitter.GetSpawnDefaults().mPosition;
        const Math::Vector3 saved = position;
        // Groups past the maximum would spawn nothing: stopping there also bounds the
        // walk when a stored last position lies absurdly far away.
        for (float k = 0.0f; total > spacing && emitter.GetSpawnCount() < emitter.GetMaxParticles(); k += 1.0f) {
            // From x 0 to x 10 with spacing 3 and nothing carried, total runs 10, 7, 4, 1 and
            // groups land at 0, 3 and 6.
            position = Math::Vector3(lastX + dirX * spacing * k, lastY + dirY * spacing * k, current[2]);
            for (uint16_t i = 0; i < countPerPoint; ++i) emitter.SpawnParticleGlobal();
            total -= spacing;
        }
        position = saved;
    }
    // Stored while the emitter is off too, so a restart does not fill the path covered in between.
    affector.Write<float>(kLastX, current[0]);
    affector.Write<float>(kLastY, current[1]);
    affector.WriteReserve<float>(kCarried, 0.0f);
}

} // namespace Quorvane
