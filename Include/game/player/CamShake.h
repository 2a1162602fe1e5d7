// The trauma-based screen shake on a camera object ("Main Camera", "UI Camera").
// "InvokeShake" sets the trauma (used clamped to [0, 1]); every frame while trauma
// remains the object is displaced from its rest position by smooth Perlin noise
// and rolled about the view axis, both scaled by the trauma, and the trauma
// decays; otherwise the object eases back to rest with no roll. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "CamShake".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class CamShake : public GameBehaviour<CamShake, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CamShake";

    // A noise sample: 2 x the two-dimensional improved Perlin noise at (x, time)
    // with the reference permutation.
    using NoiseSampler = float (*)(float x, float time);

    // The defaults below and the two handlers.
    CamShake();

    // Both: rest position := the owner's global position.
    void Awake() override;
    void Init() override;
    // Does nothing: whoever destroys the object sets the removal flag.
    void GameObjectDestroy() override {}
    // One frame of dt seconds, sampled with the generator kept for the process.
    void Update(float dt) override;
    // The same frame with the sampler given (both samplers give the same numbers).
    void Shake(float dt, NoiseSampler sample);

    // One generator, built on first use and kept.
    static float SampleKept(float x, float time);
    // A generator built for the sample and dropped.
    static float SampleFresh(float x, float time);

    static MetaData<CamShake> ReflectedFields();

    // ---- message handlers ----
    // The four fields are replaced (the trauma is set, not added).
    void InvokeShake(float trauma, float traumaMult, float traumaMag, float traumaDecay);
    void ChangeMagRotDepth(float traumaRotMag, float traumaDepthMag);

    // ---- reflected fields ----
    bool camShakeActive = false; // shaking allowed at all; messages do not change it
    bool IsStationary = false;   // true: the rest position stays where Init saw it
    float trauma = 0.0f;         // clamped to [0, 1] before use
    float traumaMult = 16.0f;    // speed along the noise
    float traumaMag = 0.8f;      // displacement, world units at full trauma and noise
    float traumaRotMag = 0.3f;   // roll: 1 = up to 180 degrees
    float traumaDepthMag = 0.3f; // extra factor of the z displacement
    float traumaDecay = 1.3f;    // trauma decay rate, per second

    Math::Vector4 mRestPosition{0.0f, 0.0f, 0.0f, 0.0f}; // global position without shake
    float mfNoiseTime = 0.0f;                            // where along the noise the samples are
};

} // namespace Quorvane

// Exported under its plain name: a default CamShake made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CamShakeClone();
