/*
 * Passes the skill messages it gets on to its owner's children, so that several parts can start as
 * one skill, and destroys the owner when the lifespan is over. Direction and facing have to arrive
 * before StartSkill, since the skills use them as they start. Awake fills the countdown, and it
 * runs only once StartSkill has come.
 */
#include "game/player/SkillRelay.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameAccess.h"
#include "game/GameBehaviourTable.h"
#include "game/player/MirrorScaleToFacing.h"
#include "objects/GameObject.h"

void Quorvane::RegisterSkillRelay() { BehaviourSystem::RegisterPrototype(new SkillRelay()); }

Quorvane::Behaviour* SkillRelayClone() { return new Quorvane::SkillRelay(); }

namespace Quorvane {

SkillRelay::SkillRelay() {
    mHandlers.insert({"SetKnockDirection", &SkillRelay::SetKnockDirection});
    mHandlers.insert({"SetFacing", &SkillRelay::SetFacing});
    mHandlers.insert({"StartSkill", &SkillRelay::StartSkill});
}

MetaData<SkillRelay> SkillRelay::ReflectedFields() {
    return {MakeReflectedField<SkillRelay>("mfLifespan", &SkillRelay::mfLifespan),
            MakeReflectedField<SkillRelay>("mfCountdown", &SkillRelay::mfCountdown)};
}

void SkillRelay::Awake() {
    mfCountdown = mfLifespan;
    mbStarted = false;
}

void SkillRelay::Init() { Awake(); }

void SkillRelay::Update(float dt) {
    if (!mbStarted) return;
    mfCountdown -= dt;
    // A countdown of exactly 0 still counts as alive; the owner goes at the first Update that
    // takes it below.
    if (mfCountdown >= 0.0f) return;
    if (GameObject* owner = GetOwner()) owner->Destroy();
}

void SkillRelay::SetKnockDirection(const Math::Vector2& direction) {
    GameAccess::SendToChildren(GetOwner(), "SetKnockDirection", direction);
}

void SkillRelay::SetFacing(bool facingRight) {
    // Turned first, so a child with a positive local X already faces the right way.
    MirrorScaleToFacing(GetOwner(), facingRight);
    GameAccess::SendToChildren(GetOwner(), "SetFacing", facingRight);
}

void SkillRelay::StartSkill() {
    GameAccess::SendToChildren(GetOwner(), "StartSkill");
    // With a lifespan of 0 or less the countdown does not start, so the relay leaves its owner
    // alive.
    if (mfLifespan > 0.0f && !mbStarted) mbStarted = true;
}

} // namespace Quorvane
