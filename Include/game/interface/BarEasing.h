// The easing step of the bars drawn with the shader "Health Bar", shared by the
// heads-up display and the boss bar: a shown fraction easing toward its target, a
// trailing zone behind it, the wave phase, and the upload of the five uniforms.
// Fractions are of a full bar (0 to 1); a target outside [0, 1] means "no easing".
// Static only; owns nothing.
#pragma once

#include "foundation/Vector4.h"

namespace Quorvane {

class SpriteRenderer;

class BarEasing {
public:
    // The target value that means "not easing".
    static constexpr float kNoTarget = -1.0f;
    // What a full bar is sent as, so that the shader draws it whole.
    static constexpr float kFullBar = 1.1f;
    // The wave phase wraps within [0, 2) seconds.
    static constexpr float kWavePeriod = 2.0f;

    // Equal within a relative 1e-7 (a difference of at most 1e-7 times the larger magnitude).
    static bool Settled(float a, float b);

    // Health-like bars: a fall shows at once, a rise climbs at speed (fractions per
    // second). Only while target is within [0, 1]; the target becomes kNoTarget once
    // reached. No step carries a bar past its target.
    static void EaseRiseSlowly(float& shown, float& target, float dt, float speed);
    // Stamina-like bars, the other way round: a fall drains at speed, a rise jumps.
    static void EaseFallSlowly(float& shown, float& target, float dt, float speed);
    // The trailing zone behind shown: follows a fall at speed, keeps up with a rise at once.
    static void Trail(float& zone, float shown, float dt, float speed);
    // Phase += dt, less the period once it passes it.
    static void AdvanceWave(float& phase, float dt);
    // The fraction as uploaded: kFullBar for a value within 1e-7 of 1.
    static float Uploaded(float fraction);

    // Puts the "Health Bar" shader on the sprite (when both exist) and sets "fHealth",
    // "fRedZone", "fWave", "vColor" and "vDmgCol". Gives whether it drew.
    static bool Draw(SpriteRenderer* sprite, float health, float redZone, float wave, const Math::Vector4& colour,
                     const Math::Vector4& damageColour);
};

} // namespace Quorvane
