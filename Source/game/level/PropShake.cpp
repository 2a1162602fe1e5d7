/*
 * Holds a shake whose strength falls linearly to nothing, while the caller owns the flag and the
 * clock.
 */
#include "game/level/PropShake.h"

#include "graphics/SpriteRenderer.h"

namespace Quorvane {

void PropShake::Start(bool& shaking, float& clock, float fullIntensity, float duration) {
    mfIntensity = fullIntensity;
    mfTimeLeft = duration;
    clock = 0.0f;
    shaking = true;
}

void PropShake::Step(bool& shaking, float& clock, float dt, float fullIntensity, float duration) {
    AdvanceClock(clock, dt);
    if (duration <= 0.0f) {
        // The linear fall has no length to run over.
        mfIntensity = 0.0f;
        shaking = false;
        return;
    }
    if (mfIntensity > 0.0f && mfTimeLeft > 0.0f) {
        mfTimeLeft -= dt;
        // With a duration of 0.5, a full intensity of 10 and 0.3 left, this gives 6.
        mfIntensity = mfTimeLeft / duration * fullIntensity;
    } else {
        shaking = false;
    }
}

void PropShake::AdvanceClock(float& clock, float dt) {
    clock += dt;
    // Wrapping keeps the clock small, so that adding a short dt does not lose precision.
    if (clock > kClockWrap) clock -= kClockWrap;
}

void PropShake::Apply(SpriteRenderer* sprite, float intensity, float time) {
    if (!sprite) return;
    sprite->SetOverride<float>("Intensity", intensity);
    sprite->SetOverride<float>("Time", time);
}

} // namespace Quorvane
