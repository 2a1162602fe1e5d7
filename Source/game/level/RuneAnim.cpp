/*
 * Switches a rune's sprite to its Activated animation, once, when the Activate message comes.
 */
#include "game/level/RuneAnim.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"

namespace Quorvane {

RuneAnim::RuneAnim() { mHandlers = {{"Activate", &RuneAnim::Activate}}; }

void RuneAnim::Activate() {
    SpriteRenderer* sprite = GameAccess::FirstSprite(GetOwner());
    // The flag is set only after a sprite was found, so an Activate that came too early can be
    // sent again.
    if (!sprite || mbActivated) return;
    sprite->Stop();
    sprite->SetAnimation("Activated");
    sprite->Play();
    mbActivated = true;
}

} // namespace Quorvane

void Quorvane::RegisterRuneAnim() { BehaviourSystem::RegisterPrototype(new RuneAnim()); }

Quorvane::Behaviour* RuneAnimClone() { return new Quorvane::RuneAnim(); }
