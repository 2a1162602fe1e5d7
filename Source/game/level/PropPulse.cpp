/*
 * Turns a running phase into a glow value for a sprite's shader.
 */
#include "game/level/PropPulse.h"

#include <cmath>

#include "graphics/SpriteRenderer.h"

namespace Quorvane {

void PropPulse::Advance(float& phase, float dt, float rate) {
    phase += dt * rate;
    if (phase >= kTwoPi) phase -= kTwoPi;
}

// The sine plus 2 lies between 1 and 3, so an intensity above zero never gives a dark sprite.
float PropPulse::Glow(float phase, float intensity) { return (std::sin(phase) + 2.0f) * intensity; }

void PropPulse::Apply(SpriteRenderer* sprite, float phase, float intensity) {
    if (sprite) sprite->SetOverride<float>("ShakeQuadBloom", Glow(phase, intensity));
}

} // namespace Quorvane
