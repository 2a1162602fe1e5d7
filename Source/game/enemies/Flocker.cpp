/*
 * Turns trigger contacts into flock membership: an object tagged Enemy that enters or leaves is
 * reported by message to the goblin one level up, which keeps the list.
 */
#include "game/enemies/Flocker.h"

#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"

namespace Quorvane {

void Flocker::OnTriggerEnter(GameObject* other) { Report(other, "AddToGoblinArray"); }

void Flocker::OnTriggerExit(GameObject* other) { Report(other, "RemoveFromGoblinArray"); }

void Flocker::Report(GameObject* other, const char* message) {
    if (!other || !other->HasTag("Enemy") || !GetOwner()) return;
    // The goblin to inform owns the parent transform; without a parent there is nobody to tell and
    // the contact is dropped.
    Transform* parent = GetOwner()->GetTransform().GetParent();
    GameObject* goblin = parent ? parent->GetOwner() : nullptr;
    // The goblin's own colliders inside the trigger are not flock-mates.
    if (!goblin || goblin->GetID() == other->GetID()) return;
    GameAccess::Send(goblin, message, other);
}

} // namespace Quorvane

void Quorvane::RegisterFlocker() { BehaviourSystem::RegisterPrototype(new Flocker()); }

Quorvane::Behaviour* FlockerClone() { return new Quorvane::Flocker(); }
