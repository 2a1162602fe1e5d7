// The slow glow of the level props (pillars, vines, rune switches): a phase that
// runs at a rate in radians per second and wraps at 2 pi, and the shader's
// "ShakeQuadBloom" made from it, which stays between 1 and 3 times the intensity.
#pragma once

namespace Quorvane {

class SpriteRenderer;

class PropPulse {
public:
    static constexpr float kTwoPi = 6.2831855f;

    // phase += dt x rate (radians), less 2 pi once it reaches 2 pi.
    static void Advance(float& phase, float dt, float rate);
    // (sin(phase) + 2) x intensity.
    static float Glow(float phase, float intensity);
    // "ShakeQuadBloom" := Glow(phase, intensity) on the sprite; nothing for null.
    static void Apply(SpriteRenderer* sprite, float phase, float intensity);
};

} // namespace Quorvane
