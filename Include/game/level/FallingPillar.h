// A standing pillar the hero can knock over. Hits ("TakeDamage", "TakeForce") shake
// it; the force blast ("ExecuteMechanic") topples it: the parent object's body turns
// clockwise about its base, faster the longer it falls, until this object's collider
// strikes an object tagged "PillarStopper", where the pillar comes to rest, its
// collider is rescaled, the pad rumbles and "Main Camera" shakes. It sits on the
// pillar's child object (sprite with the prop shader and polygon collider); the
// parent carries the body. The shake and topple tuning comes from the sheet
// "Interactable" when it opens. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "FallingPillar".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class RigidBody;

class FallingPillar : public GameBehaviour<FallingPillar, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "FallingPillar";

    // The defaults below and the three handlers.
    FallingPillar();

    static MetaData<FallingPillar> ReflectedFields();

    // Flags cleared.
    void Awake() override;
    // Flags cleared, the sheet's four values when it opens, fall speed 1, pulse 0.
    void Init() override;
    // dt: seconds of frame time times the time scale. Topple, shake, glow, alpha.
    void Update(float dt) override;
    // Lands on an object tagged "PillarStopper"; every other contact is ignored.
    void OnCollisionEnter(const CollisionEvent& event) override;

    // ---- handlers ----
    // Starts the topple unless toppling or landed.
    void ExecuteMechanic();
    // Both start a shake unless shaking or toppling; the arguments play no part.
    void TakeDamage(float damage);
    void TakeForce(float force, Math::Vector2 direction);

    // The topple factor k for the current fall time: mfAccuDt / mfFallDuration x 2 x
    // mfFallSpeed, reaching 2 x mfFallSpeed after mfFallDuration seconds. A duration
    // of 0 or less gives 2 x mfFallSpeed at once (a finite, steady push).
    float GetToppleFactor() const;
    bool IsLanded() const { return mbLanded; }
    const PropShake& GetShake() const { return mShake; }

    // Fields in their stored order; the reflected ones keep these names in files.
    // Factor from the clock to the shader's "Time" (sheet "Falling_Pillar_Frequency").
    float mfFrequency = 0.0f;
    float mfFallSpeed = 1.0f;
    // Seconds of toppling after which k reaches 2 x mfFallSpeed.
    float mfFallDuration = 0.0f;
    float mfShakeDuration = 0.0f;
    float mfShakeIntensity = 0.0f;
    bool mbShake = false;
    bool mbFall = false;
    // Seconds; the timer of the topple and the clock of the shake at once, so both
    // advance it while a shake runs during a topple.
    float mfAccuDt = 0.0f;
    // Radians per second of the glow.
    float mfPulseRate = 1.0f;
    float mfPulseIntensity = 1.0f;

private:
    RigidBody* ParentBody() const;
    void StartShake();

    bool mbLanded = false;
    PropShake mShake;
    float mfPulsePhase = 0.0f;
};

} // namespace Quorvane

// Exported under its plain name: a default FallingPillar made with new; the caller owns it.
extern "C" Quorvane::Behaviour* FallingPillarClone();
