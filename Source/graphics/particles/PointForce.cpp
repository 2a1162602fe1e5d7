/*
 * Pulls particles towards a point near the owner, or pushes them away from it; the point can swing
 * in x and y along a sine wave. Apply reads the settings from the affector, moves the phase on and
 * has Push write the accelerations. The phase is stored back in the affector, so the swing carries
 * on from call to call.
 */
#include "graphics/particles/PointForce.h"

#include <cmath>

#include "graphics/particles/Emitter.h"
#include "objects/Transform.h"

namespace Quorvane {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Sets the acceleration of every particle within the radius of target: along d,
// which is target - P (attract) or P - target (repel), scaled to the strength.
void Push(Emitter& emitter, const Math::Vector3& target, float strength, int radius, bool attract) {
    const uint64_t n = emitter.GetSpawnCount();
    const uint64_t stride = static_cast<uint64_t>(emitter.GetStride());
    const AutoArray<Math::Vector3>& positions = emitter.GetPosition();
    AutoArray<Math::Vector3>& accelerations = emitter.GetAcceleration();
    const float radiusSqr = static_cast<float>(radius * radius);
    for (uint64_t i = 0; i < n; ++i) {
        // Positions come in runs of stride per particle, and the first of a run is its head;
        // accelerations have one entry per particle.
        const Math::Vector3& head = positions[i * stride];
        const Math::Vector3 d = attract ? target - head : head - target;
        const float lengthSqr = d.Dot(d);
        // The lower bound avoids dividing by almost zero when a particle sits on the point. With d
        // (3, 4, 0) and strength 10 the length is 5 and the result (6, 8, 0). It replaces the old
        // acceleration instead of adding to it.
        if (lengthSqr > 1e-7f && lengthSqr < radiusSqr) accelerations[i] = d / std::sqrt(lengthSqr) * strength;
    }
}

} // namespace

void PointForce::Apply(ParticleAffector& affector, Emitter& emitter, float dt) {
    const Transform* transform = emitter.GetOwnerTransform();
    if (!transform) return;
    const Math::Vector4 centre = transform->GetGlobalPosition();
    const float strength = static_cast<float>(affector.Read<uint16_t>(kStrength));
    const int radius = affector.Read<uint16_t>(kRadius);
    const float offsetX = affector.Read<float>(kOffsetX);
    const float offsetY = affector.Read<float>(kOffsetY);
    const float amplitude = static_cast<float>(affector.ReadReserve<uint16_t>(kAmplitude));
    const float frequency = static_cast<float>(affector.ReadReserve<uint8_t>(kFrequency));
    float phase = affector.Read<float>(kPhaseTime);

    auto target = [&](float wave) {
        const float ox = affector.HasFlag(eFlag_OscillateX) ? wave : 0.0f;
        const float oy = affector.HasFlag(eFlag_OscillateY) ? wave : 0.0f;
        return Math::Vector3(centre[0] + offsetX + ox, centre[1] + offsetY + oy, centre[2]);
    };
    if (affector.HasFlag(eFlag_Attract)) {
        phase += dt;
        Push(emitter, target(std::sin(phase * frequency) * amplitude), strength, radius, true);
    }
    if (affector.HasFlag(eFlag_Repel)) {
        phase += dt;
        const Math::Vector3 point = target(std::sin(phase * frequency) * amplitude);
        // The frequency is a whole number, so dropping one turn of phase shifts the sine by whole
        // periods and the point does not jump.
        if (phase > kTwoPi) phase -= kTwoPi;
        Push(emitter, point, strength, radius, false);
    }
    affector.Write<float>(kPhaseTime, phase);
}

} // namespace Quorvane
