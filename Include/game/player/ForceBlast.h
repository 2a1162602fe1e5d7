// The Force-mode blast, on a child object of its skill relay prefab next to a
// sprite renderer with the blast animation and a trigger collider that marks the
// area. While the skill runs the trigger records the objects tagged "Enemy" and
// "BlastInteractable" inside it (ids, never pointers); mfBlastDelay seconds after
// "StartSkill" every recorded enemy that still exists gets damage and knock-back
// and every recorded prop its mechanism, once. The caster ("Player") is pushed
// back at the start. Damage and knock-back come from "Force_Skills.qdata". The
// BehaviourSystem owns every instance; it is registered, stored in scene files
// and cloned under its class name "ForceBlast".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class SpriteRenderer;

class ForceBlast : public GameBehaviour<ForceBlast, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "ForceBlast";

    // The defaults below and the three handlers.
    ForceBlast();
    ForceBlast(const ForceBlast& other) = default;
    ForceBlast& operator=(const ForceBlast&) = delete;

    // Not started, no sprite.
    void Awake() override;
    // As Awake, both id lists emptied, then damage and knock-back from the sheet
    // (the defaults stay when the sheet is not registered).
    void Init() override;
    // Counts the delay down once started; at 0 or below the blast is applied once.
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    static MetaData<ForceBlast> ReflectedFields();

    // ---- message handlers ----
    void SetKnockDirection(const Math::Vector2& direction);
    void SetFacing(bool facingRight);
    // Starts the animation and the recoil (both only with a sprite renderer) and
    // the delay.
    void StartSkill();

    // Enemies: "TakeDamage" then "TakeForce" (knock-back x 10 along the knock
    // direction); props: "ExecuteMechanic" then "TakeDamage". Gone ids are dropped.
    void ApplyBlast();

    const AutoArray<uint64_t>& GetEnemyIDs() const { return mEnemyIDs; }
    const AutoArray<uint64_t>& GetInteractIDs() const { return mInteractIDs; }

    bool mbActivate = false;
    float mfBlastDamage = 1.0f;     // damage per hit
    float mfBlastKnockback = 20.0f; // knock-back base
    float mfAnimSpeed = 0.048f;     // seconds per frame of the animation
    float mfBlastDelay = 0.1f;      // seconds from "StartSkill" to the hit, counts down
    bool mbBlastApplied = false;
    Math::Vector2 mKnockDirection{1.0f, 0.0f};

private:
    AutoArray<uint64_t> mEnemyIDs;
    AutoArray<uint64_t> mInteractIDs;
    SpriteRenderer* mpSprite = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default ForceBlast made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForceBlastClone();
