// The hit points of every enemy and of the first boss, and the one place where an
// enemy takes damage and knock-back: a randomised damage roll, the hit flash, a slash
// mark and a floating damage number, a combo step for the player, and at zero health
// the death flag on the object's Blackboard, which the AI behaviours read. It also
// pushes the player out of the enemy's trigger and, on the "Salamander", drives the
// boss bar. The BehaviourSystem owns every instance; it is registered, stored in
// scene files and cloned under its class name "PrimativeEnemy".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class SpriteRenderer;

class PrimativeEnemy : public GameBehaviour<PrimativeEnemy, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "PrimativeEnemy";

    // The defaults below and the three handlers.
    PrimativeEnemy();

    static MetaData<PrimativeEnemy> ReflectedFields();

    // Forgets the health interface and camera references.
    void Awake() override;
    // Full health, the references, the flash off, the Blackboard's start values.
    void Init() override;
    // dt in seconds: the contact timer, a pending reset, "Health", the hit flash.
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;
    // Every fixed step while the other object is inside the trigger.
    void OnTriggerStay(GameObject* other) override;

    // ---- handlers ----
    // The damage model (hit points); nothing once dead.
    void TakeDamage(float damage);
    // Knock-back: force x mfForceTakenAmp along the direction replaces the velocity.
    void TakeForce(float force, Math::Vector2 direction);
    // Asks the next Update to restore full health (the player died or respawned).
    void SetPlayerDeath(bool dead);

    // Casts the ground ray below the enemy and keeps its answer.
    bool CheckGrounded();
    bool IsGrounded() const { return mbGrounded; }
    bool IsFlashing() const { return mbFlash; }
    float GetContactTimer() const { return mfContactTimer; }

    // Reflected fields in their stored order.
    bool mbIsDead = false;
    float mfMaximumHealth = 100.0f;
    float mfCurrentHealth = 100.0f;
    float mfForceTakenAmp = 1000.0f;
    float mfDefense = 0.0f;
    float mfAttackDamage = 5.0f;
    float mfAttackKnockback = 10.0f;
    bool mbUsePrimitiveUI = true;
    // Seconds.
    float mfFlashDuration = 1.0f;

private:
    // Current over maximum health for the boss bar; 0 when the maximum is 0 or less.
    float HealthFraction() const;
    void SendBossBar() const;
    // The flash flag (and once per hit the texture size) onto one sprite with a
    // unit-0 texture; gives whether it had one.
    bool FlashSprite(SpriteRenderer& sprite, bool sendSize) const;
    void SetFlashOff() const;
    void SendFlash();
    // The three sprite children of the Salamander, each null when not found.
    bool FindSpriteChildren(GameObject* children[3]) const;
    void Die();

    // Seconds left of the push out of the trigger.
    float mfContactTimer = 0.0f;
    bool mbGrounded = false;
    bool mbFlash = false;
    bool mbSizePending = false;
    bool mbResetRequest = false;
    // Seconds since the hit.
    float mfFlashTimer = 0.0f;
    // References kept as object ids (none: all ones) so that a removed object is
    // never reached; the sound source is looked up on the own object when used.
    uint64_t mnPlayerID = ~uint64_t{0};
    uint64_t mnCameraID = ~uint64_t{0};
    uint64_t mnHealthUIID = ~uint64_t{0};
    uint64_t maSpriteChildIDs[3] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};

} // namespace Quorvane

// Exported under its plain name: a default PrimativeEnemy made with new; the caller owns it.
extern "C" Quorvane::Behaviour* PrimativeEnemyClone();
