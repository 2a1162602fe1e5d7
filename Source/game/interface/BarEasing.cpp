/*
 * Moves bar fractions towards their targets a step per frame and hands the results to the health
 * bar shader. The caller owns the values and passes them by reference, so no state is kept here. A
 * target outside 0 to 1 asks for no movement, and the two easings write kNoTarget on arrival.
 */
#include "game/interface/BarEasing.h"

#include <algorithm>
#include <cmath>

#include "game/GameAccess.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

namespace {

bool IsTarget(float target) { return target >= 0.0f && target <= 1.0f; }

} // namespace

bool BarEasing::Settled(float a, float b) {
    // The tolerance scales with the larger value: about 1e-7 near 1, while 0 matches only 0.
    return std::max(std::fabs(a), std::fabs(b)) * 1e-7f >= std::fabs(a - b);
}

void BarEasing::EaseRiseSlowly(float& shown, float& target, float dt, float speed) {
    if (!IsTarget(target)) return;
    if (!Settled(target, shown) && target > shown) {
        // From 0.2 towards 0.5, a speed of 1 and a dt of 0.1 give 0.3, and the target stays set
        // for the next frame.
        shown += dt * speed;
        if (shown <= target) return;
    }
    // Settled, a fall, or a rise that reached it: the step never carries the bar past.
    shown = target;
    target = kNoTarget;
}

void BarEasing::EaseFallSlowly(float& shown, float& target, float dt, float speed) {
    if (!IsTarget(target)) return;
    if (!Settled(target, shown) && target < shown) {
        shown -= dt * speed;
        if (shown >= target) return;
    }
    shown = target;
    target = kNoTarget;
}

void BarEasing::Trail(float& zone, float shown, float dt, float speed) {
    if (!Settled(shown, zone) && zone > shown) {
        zone -= dt * speed;
        if (zone >= shown) return;
    }
    zone = shown;
}

void BarEasing::AdvanceWave(float& phase, float dt) {
    // Subtracting the period instead of zeroing keeps the overshoot, so the wave does not jump.
    phase += dt;
    if (phase > kWavePeriod) phase -= kWavePeriod;
}

float BarEasing::Uploaded(float fraction) { return Settled(fraction, 1.0f) ? kFullBar : fraction; }

bool BarEasing::Draw(SpriteRenderer* sprite, float health, float redZone, float wave, const Math::Vector4& colour,
                     const Math::Vector4& damageColour) {
    const ShaderSystem* shaders = GameAccess::Shaders();
    Shader* shader = shaders ? shaders->GetShader("Health Bar") : nullptr;
    if (!sprite || !shader) return false;
    sprite->SetShader(shader);
    sprite->SetOverride<float>("fHealth", Uploaded(health));
    sprite->SetOverride<float>("fRedZone", Uploaded(redZone));
    sprite->SetOverride<float>("fWave", wave);
    sprite->SetOverride<Math::Vector4>("vColor", colour);
    sprite->SetOverride<Math::Vector4>("vDmgCol", damageColour);
    return true;
}

} // namespace Quorvane
