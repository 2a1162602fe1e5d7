// One icicle of the cave. It hangs weightless until "Fall" gives its body gravity
// and switches its collider on; "Crashable" makes it break on any contact even while
// it hangs; "TakeDamage" shakes it. On breaking (a solid collider, or the worm's
// triggers "Worm" and "WormBody") it hides its sprite and body, bursts into
// particles, cracks with a random pitch, sends one-float "TakeDamage"(50) to what it
// hit and removes itself mfDeathDelay seconds later; any other trigger it touches
// only takes the damage. A crashable icicle breaks again on every further contact.
// Its object carries the body, a trigger collider, the sprite with the prop shader,
// the particle emitter and the sound. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "Icicles".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class Icicles : public GameBehaviour<Icicles, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "Icicles";
    // Dealt to whatever the icicle strikes.
    static constexpr float kDamage = 50.0f;

    // The defaults below and the three handlers.
    Icicles();

    static MetaData<Icicles> ReflectedFields();

    // The body held weightless (gravity scale 0); the shake and the falling flag
    // cleared. Broken and mbCrashable keep their values.
    void Init() override;
    // dt: seconds of frame time times the time scale. Once broken the death delay
    // runs down in place and the object goes when it is below 0; otherwise the
    // shake steps.
    void Update(float dt) override;
    // Breaks, or only hurts another trigger, while falling and whole or while crashable.
    void OnTriggerEnter(GameObject* other) override;

    // ---- handlers ----
    // Gravity scale mfFallScale, the body woken, the collider on.
    void Fall();
    // Starts a shake (restarting one in progress); the amount plays no part.
    void TakeDamage(float damage);
    void Crashable() { mbCrashable = true; }

    bool IsBroken() const { return mbBroken; }
    bool IsFalling() const { return mbFalling; }
    bool IsShaking() const { return mbShaking; }
    const PropShake& GetShake() const { return mShake; }

    // Reflected, in their stored order.
    // Gravity scale given to the body by "Fall".
    float mfFallScale = 1.0f;
    // Seconds from breaking to removal; counts down in place.
    float mfDeathDelay = 1.0f;
    float mfShakeDuration = 0.1f;
    float mfShakeIntensity = 1.0f;
    // Factor from the shake clock to the shader's "Time".
    float mfFrequency = 1.0f;
    bool mbCrashable = false;

private:
    void Break(GameObject* other);

    bool mbBroken = false;
    bool mbFalling = false;
    bool mbShaking = false;
    // Seconds: the shake clock.
    float mfShakeClock = 0.0f;
    PropShake mShake;
};

} // namespace Quorvane

// Exported under its plain name: a default Icicles made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IciclesClone();
