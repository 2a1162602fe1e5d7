/*
 * Halts particles whose head lies in an upright box around the owner's position plus an offset.
 * The test uses x and y alone, so depth does not matter.
 */
#include "graphics/particles/StopZone.h"

#include "graphics/particles/Emitter.h"
#include "objects/Transform.h"

namespace Quorvane {

void StopZone::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    const Transform* transform = emitter.GetOwnerTransform();
    if (!transform) return;
    const Math::Vector4 owner = transform->GetGlobalPosition();
    const float cx = owner[0] + affector.Read<float>(kOffsetX);
    const float cy = owner[1] + affector.Read<float>(kOffsetY);
    const float halfW = affector.Read<float>(kWidth) * 0.5f;
    const float halfH = affector.Read<float>(kHeight) * 0.5f;
    const uint64_t n = emitter.GetSpawnCount();
    const uint64_t stride = static_cast<uint64_t>(emitter.GetStride());
    const AutoArray<Math::Vector3>& positions = emitter.GetPosition();
    AutoArray<Math::Vector3>& velocities = emitter.GetVelocity();
    AutoArray<Math::Vector3>& accelerations = emitter.GetAcceleration();
    for (uint64_t i = 0; i < n; ++i) {
        const Math::Vector3& head = positions[i * stride];
        // The borders count as inside: owner x 10, offset 2 and width 4 cover 10 to 14.
        if (head.x >= cx - halfW && head.x <= cx + halfW && head.y >= cy - halfH && head.y <= cy + halfH) {
            velocities[i] = Math::Vector3(0.0f, 0.0f, 0.0f);
            // The acceleration is cleared too, as it could otherwise set the particle moving
            // again.
            accelerations[i] = Math::Vector3(0.0f, 0.0f, 0.0f);
        }
    }
}

} // namespace Quorvane
