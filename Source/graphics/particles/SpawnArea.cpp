/*
 * Picks the position in the emitter's spawn defaults, on the edge of or within a circle or box
 * around the origin. The circle wins if both shape flags are set, and with neither the position
 * stays as it was. The z value is not touched.
 */
#include "graphics/particles/SpawnArea.h"

#include <cmath>

#include "graphics/particles/Emitter.h"

namespace Quorvane {

void SpawnArea::Apply(ParticleAffector& affector, Emitter& emitter, float) {
    ParticleRandom& random = emitter.GetRandom();
    Math::Vector3& position = emitter.GetSpawnDefaults().mPosition;
    const bool edge = affector.HasFlag(eFlag_EdgeOnly);
    if (affector.HasFlag(eFlag_Circle)) {
        const int radius = affector.Read<uint16_t>(kRadius);
        // Whole degrees turned into radians: a draw of 90 gives about 1.5708, which puts an edge
        // point at (radius, 0).
        const float theta = static_cast<float>(random.Int(0, 360)) * 0.017453292f;
        if (edge) {
            position.x = static_cast<float>(radius) * std::sin(theta);
            position.y = static_cast<float>(radius) * std::cos(theta);
        } else {
            // Each axis draws its own distance, so the point need not lie along theta, but as
            // neither distance exceeds the radius it stays within the circle.
            position.x = static_cast<float>(random.Int(0, radius)) * std::sin(theta);
            position.y = static_cast<float>(random.Int(0, radius)) * std::cos(theta);
        }
    } else if (affector.HasFlag(eFlag_Box)) {
        const int width = affector.Read<uint16_t>(kBoxWidth);
        const int height = affector.Read<uint16_t>(kBoxHeight);
        const float halfW = static_cast<float>(width) * 0.5f;
        const float halfH = static_cast<float>(height) * 0.5f;
        if (edge) {
            // Two random bits pick one of the four sides with equal chance, whatever their
            // lengths.
            switch (random.Raw() & 3u) {
            case 0:
                position.x = -halfW;
                position.y = static_cast<float>(random.Int(0, height)) - halfH;
                break;
            case 1:
                position.x = halfW;
                position.y = static_cast<float>(random.Int(0, height)) - halfH;
                break;
            case 2:
                position.x = static_cast<float>(random.Int(0, width)) - halfW;
                position.y = -halfH;
                break;
            default:
                position.x = static_cast<float>(random.Int(0, width)) - halfW;
                position.y = halfH;
                break;
            }
        } else {
            position.x = static_cast<float>(random.Int(0, width)) - halfW;
            position.y = static_cast<float>(random.Int(0, height)) - halfH;
        }
    }
}

} // namespace Quorvane
