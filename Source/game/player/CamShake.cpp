/*
 * Shakes its owner around a rest position, with a strength held in trauma that fades by itself.
 * InvokeShake and ChangeMagRotDepth are reached as messages and only store settings; the next
 * Update reads them and moves the owner through Shake. For a stationary owner Awake must have
 * recorded the rest position first, since Shake then does not refresh it. Noise time is kept
 * between frames, so a new shake goes on along the noise where the last one stopped.
 */
#include "game/player/CamShake.h"

#include <cmath>

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Radians.h"
#include "foundation/PerlinNoise.h"
#include "foundation/Quaternion.h"
#include "objects/GameObject.h"

void Quorvane::RegisterCamShake() { BehaviourSystem::RegisterPrototype(new CamShake()); }

Quorvane::Behaviour* CamShakeClone() { return new Quorvane::CamShake(); }

namespace Quorvane {

namespace {

// The noise's x coordinates of the four channels: x, y, z and the roll.
constexpr float kChannelX = 1.0f;
constexpr float kChannelY = 10.0f;
constexpr float kChannelZ = 100.0f;
constexpr float kChannelRoll = 2.0f;
constexpr float kDegToRad = 0.017453292f;

} // namespace

CamShake::CamShake() {
    mHandlers.insert({"InvokeShake", &CamShake::InvokeShake});
    mHandlers.insert({"ChangeMagRotDepth", &CamShake::ChangeMagRotDepth});
}

MetaData<CamShake> CamShake::ReflectedFields() {
    return {MakeReflectedField<CamShake>("IsStationary", &CamShake::IsStationary),
            MakeReflectedField<CamShake>("camShakeActive", &CamShake::camShakeActive),
            MakeReflectedField<CamShake>("trauma", &CamShake::trauma),
            MakeReflectedField<CamShake>("traumaMult", &CamShake::traumaMult),
            MakeReflectedField<CamShake>("traumaMag", &CamShake::traumaMag),
            MakeReflectedField<CamShake>("traumaRotMag", &CamShake::traumaRotMag),
            MakeReflectedField<CamShake>("traumaDepthMag", &CamShake::traumaDepthMag),
            MakeReflectedField<CamShake>("traumaDecay", &CamShake::traumaDecay)};
}

float CamShake::SampleKept(float x, float time) {
    // The reference permutation never changes, so one generator serves every camera.
    static const Math::PerlinNoise sNoise;
    return 2.0f * sNoise.noise(x, time);
}

// Builds a generator for each sample where SampleKept reuses one; the signature is the same, so
// either can be handed to Shake.
float CamShake::SampleFresh(float x, float time) { return 2.0f * Math::PerlinNoise().noise(x, time); }

void CamShake::Awake() {
    if (GetOwner()) mRestPosition = GetOwner()->GetTransform().GetGlobalPosition();
}

void CamShake::Init() { Awake(); }

void CamShake::Update(float dt) { Shake(dt, &SampleKept); }

void CamShake::Shake(float dt, NoiseSampler sample) {
    GameObject* owner = GetOwner();
    if (!owner) return;
    Transform& transform = owner->GetTransform();
    // A moving owner takes this frame's position as its rest, so the settling step at the end has
    // no distance to cover and leaves it in place.
    if (!IsStationary) mRestPosition = transform.GetGlobalPosition();
    if (trauma > 1.0f) trauma = 1.0f;
    if (trauma < 0.0f) trauma = 0.0f;

    if (camShakeActive && trauma > 0.0f) {
        // The 0.3 power keeps weak shakes lively: at trauma 0.1 time still runs at about half
        // speed, while the offset shrinks to a tenth.
        mfNoiseTime += std::pow(trauma, 0.3f) * dt * traumaMult;
        const float t = mfNoiseTime;
        const Math::Vector4 offset = Math::Vector4(sample(kChannelX, t), sample(kChannelY, t),
                                                   sample(kChannelZ, t) * traumaDepthMag, 0.0f) *
                                     traumaMag * trauma;
        transform.SetGlobalPosition(mRestPosition + offset);
        const float rollDegrees = sample(kChannelRoll, t) * 90.0f * traumaRotMag * trauma;
        transform.SetRotation(
            Math::Quaternion::FromEuler(Math::Radians(0.0f), Math::Radians(0.0f), Math::Radians(rollDegrees * kDegToRad)));
        // The added 0.3 lets trauma reach 0 instead of only nearing it. With trauma 0.5, decay 4
        // and dt 0.02 this takes off 0.064; an overshoot below 0 is clamped on the next call.
        trauma -= dt * traumaDecay * (trauma + 0.3f);
        return;
    }
    // Settled: a fraction dt of the way back each frame, no roll.
    const Math::Vector4 current = transform.GetGlobalPosition();
    transform.SetGlobalPosition(current + (mRestPosition - current) * dt);
    transform.SetRotation(Math::Quaternion());
}

void CamShake::InvokeShake(float newTrauma, float newTraumaMult, float newTraumaMag, float newTraumaDecay) {
    // Replaces the running shake rather than adding to it, so a weak call can cut a strong one
    // short. camShakeActive stays as it is and must be on for the shake to show.
    trauma = newTrauma;
    traumaMult = newTraumaMult;
    traumaMag = newTraumaMag;
    traumaDecay = newTraumaDecay;
}

void CamShake::ChangeMagRotDepth(float newTraumaRotMag, float newTraumaDepthMag) {
    traumaRotMag = newTraumaRotMag;
    traumaDepthMag = newTraumaDepthMag;
}

} // namespace Quorvane
