/*
 * Places the glove on the side the hero faces whenever an UpdateGauntlet message arrives, by
 * writing fixed values to the owner's transform.
 */
#include "game/player/GauntletFollow.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"

void Quorvane::RegisterGauntletFollow() { BehaviourSystem::RegisterPrototype(new GauntletFollow()); }

Quorvane::Behaviour* GauntletFollowClone() { return new Quorvane::GauntletFollow(); }

namespace Quorvane {

GauntletFollow::GauntletFollow() { mHandlers.insert({"UpdateGauntlet", &GauntletFollow::UpdateGauntlet}); }

void GauntletFollow::UpdateGauntlet(bool facingRight) {
    GameObject* owner = GetOwner();
    if (!owner) return;
    // The sign both moves and mirrors: facing left gives x -0.93 and x scale -0.46. Absolute
    // values are written, so repeated messages do not add up.
    const float side = facingRight ? 1.0f : -1.0f;
    Transform& transform = owner->GetTransform();
    // z 7 is the glove's depth in the draw order.
    transform.SetPosition(Math::Vector4(0.93f * side, 0.0f, 7.0f, 1.0f));
    transform.SetScale(Math::Vector4(0.46f * side, 1.95f, 1.0f, 0.0f));
}

} // namespace Quorvane
