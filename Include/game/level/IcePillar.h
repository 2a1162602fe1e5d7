// A pillar of ice the hero cannot break. The hero's hits ("TakeDamage") shake it,
// throw a small ice burst and a mocking floating text out at the hero's height, and
// play a crack sound; a hit while it still shakes is ignored. An object tagged
// "Enemy" running into it shatters it: the camera shakes, the hidden particle child
// (the first child) comes alive, the sprite and collider switch off, a shatter sound
// plays, and mfDeathDelay seconds later the pillar and its bursts are removed. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "IcePillar".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"
#include "game/level/PropBurst.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class IcePillar : public GameBehaviour<IcePillar, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IcePillar";
    // Seconds a burst object lives.
    static constexpr float kBurstLifetime = 4.0f;
    // The taunts, drawn uniformly.
    static constexpr const char* kTaunts[3] = {"pathetic", "stop hitting this", "GO TO YOUR LEFT!"};

    // A spawned burst and its remaining lifetime in seconds; the object is the scene's.
    using ParticleSet = PropBurst;

    // The defaults below and the handler.
    IcePillar();

    static MetaData<IcePillar> ReflectedFields();

    // Shrinks the first child (the shatter particles) out of sight, clears the shake
    // and forgets the bursts.
    void Init() override;
    // dt: seconds of frame time times the time scale. Once shattered the death delay
    // runs out, then everything goes; otherwise the shake steps. Bursts age always.
    void Update(float dt) override;
    // Shatters once, on an object tagged "Enemy"; nothing else breaks it.
    void OnCollisionEnter(const CollisionEvent& event) override;

    // ---- handler ----
    // Shake, burst, taunt and sound, unless already shaking; the amount plays no part.
    void TakeDamage(float damage);

    bool IsShattered() const { return mbShattered; }
    bool IsShaking() const { return mbShaking; }
    const PropShake& GetShake() const { return mShake; }
    const AutoArray<ParticleSet>& GetBursts() const { return maBursts; }

    // Reflected, in their stored order. Seconds from the shatter to the removal.
    float mfDeathDelay = 1.0f;
    float mfShakeDuration = 1.0f;
    float mfShakeIntensity = 1.0f;
    float mfFrequency = 1.0f;

private:
    bool mbShattered = false;
    bool mbShaking = false;
    float mfShakeClock = 0.0f;
    PropShake mShake;
    AutoArray<ParticleSet> maBursts;
};

} // namespace Quorvane

// Exported under its plain name: a default IcePillar made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IcePillarClone();
