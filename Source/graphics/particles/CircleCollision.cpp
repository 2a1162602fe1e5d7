/*
 * Bounces particles off a circle centred on the emitter's owner plus an offset. A particle's next
 * position is predicted from its velocity and compared with the radius; on a hit the particle is
 * put on the rim and its velocity mirrored there. The distance test counts z, but the response
 * changes x and y alone.
 */
#include "graphics/particles/CircleCollision.h"

#include <cmath>

#include "graphics/particles/Emitter.h"
#include "objects/Transform.h"

namespace Quorvane {

void CircleCollision::Apply(ParticleAffector& affector, Emitter& emitter, float dt) {
    if (!affector.HasFlag(eFlag_Enabled) || emitter.GetSpawnCount() >= kParticleLimit) return;
    const Transform* transform = emitter.GetOwnerTransform();
    if (!transform) return;
    const Math::Vector4 owner = transform->GetGlobalPosition();
    const float cx = owner[0] + affector.Read<float>(kOffsetX);
    const float cy = owner[1] + affector.Read<float>(kOffsetY);
    const float cz = owner[2];
    const float radius = static_cast<float>(affector.Read<uint16_t>(kRadius));
    const uint64_t n = emitter.GetSpawnCount();
    const uint64_t stride = static_cast<uint64_t>(emitter.GetStride());
    AutoArray<Math::Vector3>& positions = emitter.GetPosition();
    AutoArray<Math::Vector3>& velocities = emitter.GetVelocity();
    for (uint64_t i = 0; i < n; ++i) {
        // Positions hold stride points per particle and velocities hold one, so the indices
        // differ. Only the first point is moved.
        Math::Vector3& p = positions[i * stride];
        Math::Vector3& v = velocities[i];
        const Math::Vector3 next = p + v * dt;
        const float dx = next.x - cx;
        const float dy = next.y - cy;
        const float dz = next.z - cz;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > radius) continue;
        const float a = dx * dx + dy * dy;
        // A zero radius stops here too: it lets only a distance of 0 through, and a is then 0.
        if (a <= 1e-7f) continue;
        const float qx = p.x - cx;
        const float qy = p.y - cy;
        const float b = 2.0f * (qx * dx + qy * dy);
        const float disc = b * b - 4.0f * a * (qx * qx + qy * qy - radius * radius);
        if (disc < 0.0f) continue;
        float hx;
        float hy;
        if (disc == 0.0f) {
            const float s = -b / (2.0f * a);
            hx = p.x + s * dx;
            hy = p.y + s * dy;
        } else {
            // With centre (0, 0), radius 5, p at x 6 and next at x 4, a is 16, b 48 and disc 1600.
            // So s1 is -0.25 and s2 -2.75, which gives x 5 and x -5, and 5 is nearer.
            const float root = std::sqrt(disc);
            const float s1 = (root - b) / (2.0f * a);
            const float s2 = (-b - root) / (2.0f * a);
            const float h1x = p.x + s1 * dx, h1y = p.y + s1 * dy;
            const float h2x = p.x + s2 * dx, h2y = p.y + s2 * dy;
            const float d1 = (h1x - p.x) * (h1x - p.x) + (h1y - p.y) * (h1y - p.y);
            const float d2 = (h2x - p.x) * (h2x - p.x) + (h2y - p.y) * (h2y - p.y);
            // The nearer point; the s2 one on a tie.
            if (d1 < d2) {
                hx = h1x;
                hy = h1y;
            } else {
                hx = h2x;
                hy = h2y;
            }
        }
        p.x = hx;
        p.y = hy;
        const float nx = (hx - cx) / radius;
        const float ny = (hy - cy) / radius;
        // Taking away twice the normal part turns a speed of (-2, 1) at normal (1, 0) into (2, 1).
        const float vn = v.x * nx + v.y * ny;
        v.x -= 2.0f * vn * nx;
        v.y -= 2.0f * vn * ny;
    }
}

} // namespace Quorvane
