// The shake of a struck prop, written once for every prop that shakes (pillars,
// vines, ice, runes, icicles, the swaying scenery): a hit starts it at full
// intensity with the whole duration left and the clock at 0; each step advances the
// clock, wrapping it at 2 s, and lets the intensity fall linearly with the time left.
// The prop owns the shaking flag and the clock (some props store them in scene files)
// and passes them in; this keeps the time left and the current intensity. What each
// prop writes to its sprites (half intensity, the sign of "Time") stays with the prop.
#pragma once

namespace Quorvane {

class SpriteRenderer;

class PropShake {
public:
    // The clock wraps here (seconds): "Time" stays a small number for the shader.
    static constexpr float kClockWrap = 2.0f;

    // Full intensity, duration seconds left, clock 0, shaking on. Restarts a shake
    // in progress; the props that ignore a hit while shaking check the flag first.
    void Start(bool& shaking, float& clock, float fullIntensity, float duration);
    // One frame or fixed step of dt seconds while shaking: the clock advances, then,
    // while both the intensity and the time left are above 0, the time left falls by
    // dt and intensity = time left / duration x full intensity; otherwise the shake
    // ends (shaking off) and the caller still applies this step's intensity once.
    // A duration of 0 or less ends the shake at once with intensity 0, so that no
    // sprite is left shaking at full strength for good.
    void Step(bool& shaking, float& clock, float dt, float fullIntensity, float duration);

    // clock += dt, less kClockWrap when it then exceeds kClockWrap.
    static void AdvanceClock(float& clock, float dt);
    // The float overrides "Intensity" and "Time" of the prop shader; nothing for null.
    static void Apply(SpriteRenderer* sprite, float intensity, float time);

    float GetIntensity() const { return mfIntensity; }
    float GetTimeLeft() const { return mfTimeLeft; }
    // Everything back to 0 (the flag and the clock are the caller's).
    void Reset() { mfIntensity = mfTimeLeft = 0.0f; }

    // Seconds of shaking left.
    float mfTimeLeft = 0.0f;
    // The intensity of the latest step.
    float mfIntensity = 0.0f;
};

} // namespace Quorvane
