// A hanging mass held up by a group of vines in the cave. It glows with a slow
// pulse; the hero's hits ("TakeForce") shake it and its vines; the force blast
// ("ExecuteMechanic") burns the vines and drops it under gravity, and it bursts on
// the first thing it lands on (a solid collider, or the worm's trigger "WormBody"):
// camera shake, particles, a slam, the body gone, one-float "TakeDamage" and
// "TakeStun" to what it hit, "ExecuteMechanic" to "IciclePack", and mfDeathDelay
// seconds later the whole vine group (its parent named "Vines") is removed. The
// shake runs in the fixed step. The BehaviourSystem owns every instance; it is
// registered, stored in scene files and cloned under its class name "CaveVines".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"
#include "game/level/PropShake.h"

namespace Quorvane {

class SpriteRenderer;

class CaveVines : public GameBehaviour<CaveVines, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "CaveVines";
    // The sheet of the vine sprites that shows them burning.
    static constexpr unsigned int kBurnSheet = 1;

    // The defaults below and the two handlers.
    CaveVines();

    static MetaData<CaveVines> ReflectedFields();

    // State cleared; the vine group (a parent named "Vines") and its first child
    // "Vines", the own child "Particles" (switched off) and "Main Camera" found.
    void Init() override;
    // dt: seconds of frame time times the time scale. The glow; when not shaking,
    // the shake cleared and burnt-out vine sprites switched off.
    void Update(float dt) override;
    // dt: the fixed step, seconds. After the burst the countdown to removing the
    // vine group; otherwise one shake step while shaking.
    void FixedUpdate(float dt) override;
    // Once set off: bursts on a solid collider or on the trigger of "WormBody", and
    // hurts and stuns what it hit on every such entry.
    void OnCollisionEnter(const CollisionEvent& event) override;

    // ---- handlers ----
    // Starts a shake, to the right when direction.x > 0; ignored while shaking.
    // The force plays no part.
    void TakeForce(float force, Math::Vector2 direction);
    // Once only: burns the vines and drops the body.
    void ExecuteMechanic();

    bool IsExecuted() const { return mbExecuted; }
    bool HasBurst() const { return mbBurst; }
    bool IsShaking() const { return mbShaking; }
    const PropShake& GetShake() const { return mShake; }
    GameObject* GetVineGroup() const { return mpVineGroup; }
    GameObject* GetVineSprite() const { return mpVineSprite; }

    // Reflected, in their stored order.
    // Seconds from the burst until the vine group is removed.
    float mfDeathDelay = 1.0f;
    float mfShakeDuration = 1.0f;
    float mfShakeIntensity = 1.0f;
    // Factor from the shake clock to the shader's "Time".
    float mfFrequency = 1.0f;
    // Sent with "TakeDamage" to what it lands on.
    float mfDamage = 200.0f;
    // Seconds, sent with "TakeStun" to what it lands on.
    float mfStunDuration = 1.0f;
    // Radians per second of the glow.
    float mfPulseRate = 1.0f;
    float mfPulseIntensity = 1.0f;
    // "VineShearBloom" of the vine sprites once set off.
    float mfBurnIntensity = 1.0f;

private:
    void ShakeStep(float dt);
    void Burst();
    float BurnGlow() const { return mbExecuted ? mfBurnIntensity : 0.0f; }
    // The sprites of the vine group and of its vine strand (either may be null).
    SpriteRenderer* GroupSprite() const;
    SpriteRenderer* StrandSprite() const;
    static void Burn(SpriteRenderer* sprite, float glow);

    float mfPulsePhase = 0.0f;
    bool mbExecuted = false;
    bool mbBurst = false;
    // Seconds since the burst.
    float mfDeathTimer = 0.0f;
    bool mbShaking = false;
    bool mbShakeRight = true;
    // Seconds: the shake clock.
    float mfShakeClock = 0.0f;
    PropShake mShake;
    // Objects of the scene, not owned.
    GameObject* mpVineGroup = nullptr;
    GameObject* mpVineSprite = nullptr;
    GameObject* mpCamera = nullptr;
    GameObject* mpParticles = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default CaveVines made with new; the caller owns it.
extern "C" Quorvane::Behaviour* CaveVinesClone();
