/*
 * Burns in one of two ways, chosen by the owner's name. An ordinary flame records enemies in its
 * trigger and strikes them once, when the delay after StartSkill has run out. One named Boss_Flame
 * hurts the player directly on entry and records no enemies, so the delayed strike in Update finds
 * nobody. Both kinds send a recoil from StartSkill, so SetKnockDirection has to come first.
 */
#include "game/player/ForceFlame.h"

#include "SkillSupport.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "game/player/MirrorScaleToFacing.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"

void Quorvane::RegisterForceFlame() { BehaviourSystem::RegisterPrototype(new ForceFlame()); }

Quorvane::Behaviour* ForceFlameClone() { return new Quorvane::ForceFlame(); }

namespace Quorvane {

using namespace SkillSupport;

namespace {

// Impact strength of a boss flame's hit on the player (0 to 1).
constexpr float kBossFlameImpact = 0.8f;

} // namespace

ForceFlame::ForceFlame() {
    mHandlers.insert({"SetKnockDirection", &ForceFlame::SetKnockDirection});
    mHandlers.insert({"SetFacing", &ForceFlame::SetFacing});
    mHandlers.insert({"StartSkill", &ForceFlame::StartSkill});
}

MetaData<ForceFlame> ForceFlame::ReflectedFields() {
    return {MakeReflectedField<ForceFlame>("mbActivate", &ForceFlame::mbActivate)};
}

// The name is compared at each call, so the object must keep exactly this name to act as a boss
// flame.
bool ForceFlame::IsBossFlame() const { return GetOwner() && GetOwner()->GetName() == OString("Boss_Flame"); }

void ForceFlame::Awake() {
    mpSprite = nullptr;
    mbActivate = false;
}

void ForceFlame::Init() {
    Awake();
    mPlayersInside.clear();
    SkillSupport::ReadSkillSheet("Force_Skills.qdata",
                          {{"Flame_Damage", &mfFlameDamage}, {"Flame_Knockback", &mfFlameKnockback}});
}

void ForceFlame::Update(float dt) {
    if (!mbActivate || mbBlastApplied) return;
    mfBlastDelay -= dt;
    if (mfBlastDelay > 0.0f) return;
    // From here on Update returns early, so enemies that enter later are not struck.
    mbBlastApplied = true;
    HitRecorded(mEnemyIDs, [this](GameObject* enemy) {
        GameAccess::Send(enemy, "TakeDamage", mfFlameDamage);
        GameAccess::Send(enemy, "TakeForce", mfFlameKnockback * 3.0f, mKnockDirection);
    });
}

void ForceFlame::OnTriggerEnter(GameObject* other) {
    if (!other) return;
    if (IsBossFlame()) {
        // Every entry hurts, whether or not the skill has started. The hero has
        // two colliders, and each overlap starts with its own enter: only the
        // first of an object's overlaps is its entry.
        if (!other->HasTag("Player")) return;
        // Asked before the push, since afterwards the id would always be found. The list holds an
        // id once per overlap: two colliders give two entries, one exit leaves one, and a new
        // enter hurts again only when both are gone.
        const bool bInside = Contains(mPlayersInside, other->GetID());
        mPlayersInside.push_back(other->GetID());
        if (bInside) return;
        GameAccess::Send(other, "TakeForce", mfFlameKnockback * 3.0f, mKnockDirection);
        GameAccess::Send(other, "TakeDamage", mfFlameDamage, kBossFlameImpact);
        return;
    }
    if (other->HasTag("Enemy") && !Contains(mEnemyIDs, other->GetID())) mEnemyIDs.push_back(other->GetID());
}

void ForceFlame::OnTriggerExit(GameObject* other) {
    if (!other) return;
    if (IsBossFlame() && other->HasTag("Player")) FastRemoveId(mPlayersInside, other->GetID());
    if (other->HasTag("Enemy")) FastRemoveId(mEnemyIDs, other->GetID());
}

void ForceFlame::SetKnockDirection(const Math::Vector2& direction) { mKnockDirection = direction; }

void ForceFlame::SetFacing(bool facingRight) { MirrorScaleToFacing(GetOwner(), facingRight); }

void ForceFlame::StartSkill() {
    mbActivate = true;
    mpSprite = GameAccess::FirstSprite(GetOwner());
    // Without a sprite there is neither animation nor recoil; the hit still comes.
    if (!mpSprite) return;
    GameAccess::StartAnimation(mpSprite, 0u, mfAnimSpeed);
    GameObject* target = nullptr;
    // The recoil goes to the object named Salamander for a boss flame, otherwise to the player,
    // and that only if exactly one is tagged. With a knockback of 2 the recoil is 4, against 6 for
    // the hit.
    if (IsBossFlame()) {
        target = GameAccess::Find("Salamander");
    } else {
        target = SinglePlayer();
    }
    GameAccess::Send(target, "TakeForce", mfFlameKnockback * 2.0f,
                     Math::Vector2(-mKnockDirection.x, -mKnockDirection.y));
}

} // namespace Quorvane
