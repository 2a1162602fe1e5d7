// A flame burst, on a child object of a skill relay prefab next to a sprite
// renderer with the flame animation and a trigger collider. The player's flame
// records the objects tagged "Enemy" inside its trigger and, mfBlastDelay seconds
// after "StartSkill", damages and knocks back every one that still exists, once;
// the caster is pushed back at the start. On an object named "Boss_Flame" (the
// Salamander's fire attack) it records nobody, hurts every "Player"-tagged object
// on each entry instead (an object with several colliders enters once, with its
// first one), and its recoil goes to "Salamander". Damage and
// knock-back come from "Force_Skills.qdata". The BehaviourSystem owns every
// instance; it is registered, stored in scene files and cloned under its class
// name "ForceFlame".
#pragma once

#include <cstdint>

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector2.h"

namespace Quorvane {

class SpriteRenderer;

class ForceFlame : public GameBehaviour<ForceFlame, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "ForceFlame";

    // The defaults below and the three handlers.
    ForceFlame();
    ForceFlame(const ForceFlame& other) = default;
    ForceFlame& operator=(const ForceFlame&) = delete;

    // Not started, no sprite.
    void Awake() override;
    // As Awake, then damage and knock-back from the sheet (the defaults stay when
    // the sheet is not registered).
    void Init() override;
    // Counts the delay down once started; at 0 or below every recorded enemy that
    // still exists gets "TakeDamage" and "TakeForce" (knock-back x 3), once.
    void Update(float dt) override;
    void OnTriggerEnter(GameObject* other) override;
    void OnTriggerExit(GameObject* other) override;

    static MetaData<ForceFlame> ReflectedFields();

    // ---- message handlers ----
    void SetKnockDirection(const Math::Vector2& direction);
    void SetFacing(bool facingRight);
    void StartSkill();

    // The own object is named "Boss_Flame" (looked at on each use).
    bool IsBossFlame() const;

    const AutoArray<uint64_t>& GetEnemyIDs() const { return mEnemyIDs; }
    // Boss flame: one entry per collider of a player-tagged object inside.
    const AutoArray<uint64_t>& GetPlayersInside() const { return mPlayersInside; }

    bool mbActivate = false;
    float mfFlameDamage = 1.0f;     // damage
    float mfFlameKnockback = 20.0f; // knock-back base
    float mfAnimSpeed = 0.048f;     // seconds per frame of the animation
    float mfBlastDelay = 0.1f;      // seconds from "StartSkill" to the hit, counts down
    bool mbBlastApplied = false;
    Math::Vector2 mKnockDirection{1.0f, 0.0f};

private:
    AutoArray<uint64_t> mEnemyIDs;
    AutoArray<uint64_t> mPlayersInside;
    SpriteRenderer* mpSprite = nullptr;
};

} // namespace Quorvane

// Exported under its plain name: a default ForceFlame made with new; the caller owns it.
extern "C" Quorvane::Behaviour* ForceFlameClone();
