/*
 * Strikes the enemies and props recorded in its trigger area once, after a delay that starts with
 * the skill. The trigger callbacks record ids whether or not the skill is running, StartSkill sets
 * the countdown going and pushes the player back, and Update runs the delay down and calls
 * ApplyBlast. SetKnockDirection has to come before StartSkill, because the recoil uses the
 * direction at once.
 */
#include "game/player/ForceBlast.h"

#include "SkillSupport.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "game/player/MirrorScaleToFacing.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"

void Quorvane::RegisterForceBlast() { BehaviourSystem::RegisterPrototype(new ForceBlast()); }

Quorvane::Behaviour* ForceBlastClone() { return new Quorvane::ForceBlast(); }

namespace Quorvane {

using namespace SkillSupport;

ForceBlast::ForceBlast() {
    mHandlers.insert({"SetKnockDirection", &ForceBlast::SetKnockDirection});
    mHandlers.insert({"SetFacing", &ForceBlast::SetFacing});
    mHandlers.insert({"StartSkill", &ForceBlast::StartSkill});
}

MetaData<ForceBlast> ForceBlast::ReflectedFields() {
    return {MakeReflectedField<ForceBlast>("mbActivate", &ForceBlast::mbActivate)};
}

void ForceBlast::Awake() {
    mpSprite = nullptr;
    mbActivate = false;
}

void ForceBlast::Init() {
    mEnemyIDs.clear();
    mInteractIDs.clear();
    Awake();
    // Read here and not again at the strike, so a later change to the sheet does not reach this
    // blast.
    SkillSupport::ReadSkillSheet("Force_Skills.qdata",
                          {{"Blast_Damage", &mfBlastDamage}, {"Blast_Knockback", &mfBlastKnockback}});
}

void ForceBlast::Update(float dt) {
    if (!mbActivate || mbBlastApplied) return;
    mfBlastDelay -= dt;
    if (mfBlastDelay > 0.0f) return;
    // Ends the countdown: later updates return at the top, so the blast lands once although
    // mbActivate stays set.
    mbBlastApplied = true;
    ApplyBlast();
}

void ForceBlast::ApplyBlast() {
    HitRecorded(mEnemyIDs, [this](GameObject* enemy) {
        GameAccess::Send(enemy, "TakeDamage", mfBlastDamage);
        // With a knockback of 8 the enemy gets a force of 80 along mKnockDirection, while the
        // player's recoil in StartSkill is 32 the opposite way.
        GameAccess::Send(enemy, "TakeForce", mfBlastKnockback * 10.0f, mKnockDirection);
    });
    HitRecorded(mInteractIDs, [this](GameObject* prop) {
        GameAccess::Send(prop, "ExecuteMechanic");
        GameAccess::Send(prop, "TakeDamage", mfBlastDamage);
    });
}

void ForceBlast::OnTriggerEnter(GameObject* other) {
    if (!other) return;
    if (other->HasTag("Enemy")) {
        // An enemy already listed needs no second look: the enter that listed it also recorded it
        // as a prop if it carries both tags.
        if (Contains(mEnemyIDs, other->GetID())) return;
        mEnemyIDs.push_back(other->GetID());
    }
    if (other->HasTag("BlastInteractable") && !Contains(mInteractIDs, other->GetID()))
        mInteractIDs.push_back(other->GetID());
}

void ForceBlast::OnTriggerExit(GameObject* other) {
    if (!other) return;
    // An object that is both stays recorded as a prop when it leaves.
    if (other->HasTag("Enemy") && FastRemoveId(mEnemyIDs, other->GetID())) return;
    if (other->HasTag("BlastInteractable")) FastRemoveId(mInteractIDs, other->GetID());
}

void ForceBlast::SetKnockDirection(const Math::Vector2& direction) { mKnockDirection = direction; }

void ForceBlast::SetFacing(bool facingRight) { MirrorScaleToFacing(GetOwner(), facingRight); }

void ForceBlast::StartSkill() {
    mbActivate = true;
    mpSprite = GameAccess::FirstSprite(GetOwner());
    // Without a sprite there is neither animation nor recoil; the blast still comes.
    if (!mpSprite) return;
    GameAccess::StartAnimation(mpSprite, 0u, mfAnimSpeed);
    if (GameObject* player = SinglePlayer())
        GameAccess::Send(player, "TakeForce", mfBlastKnockback * 4.0f,
                         Math::Vector2(-mKnockDirection.x, -mKnockDirection.y));
}

} // namespace Quorvane
